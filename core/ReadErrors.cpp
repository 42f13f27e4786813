// CollectReadErrors; see ReadErrors.h.
#include "ReadErrors.h"

#include "TreeWalk.h"

TReadErrors CollectReadErrors(const TFolderList& Root)
{
    TReadErrors errors;
    const auto note = [&errors](const TFolderList& list) {
        if (const TReadError* error = list.ReadError()) {
            if (!error->Error.empty())
                (error->CutShort ? errors.CutShort : errors.Unreadable).push_back(&list);
            if (error->UnreadLines) errors.WithUnreadLines.push_back(&list);
        }
    };
    note(Root);
    WalkTree(Root, {[&](const TTreeVisit& visit) {
                        if (const TFolderList* child = visit.Data().ChildList()) note(*child);
                        return true;
                    },
                    {}});
    return errors;
}
