// CollectReadErrors; see ReadErrors.h.
#include "ReadErrors.h"

TReadErrors CollectReadErrors(const TFolderList& Root)
{
    TReadErrors errors;
    std::vector<const TFolderList*> waiting = {&Root};
    while (!waiting.empty()) {
        const TFolderList& list = *waiting.back();
        waiting.pop_back();
        if (const TReadError* error = list.ReadError()) {
            if (!error->Error.empty()) errors.Unreadable.push_back(&list);
            if (error->UnreadLines) errors.WithUnreadLines.push_back(&list);
        }
        // Pushed last first, so that the first subfolder is taken next.
        for (size_t i = list.Count(); i-- > 0;)
            if (const TFolderData* data = list.Objects(i); data->ChildList)
                waiting.push_back(data->ChildList.get());
    }
    return errors;
}
