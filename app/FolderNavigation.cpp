// TFolderNavigation; see FolderNavigation.h.
#include "FolderNavigation.h"

// Moves the shown folder along the tree's own parent and child links, changing nothing when a move
// leads nowhere.
bool TFolderNavigation::Up()
{
    if (!CanGoUp()) return false;
    Folder = Folder->Parent;
    return true;
}

bool TFolderNavigation::Open(const TFolderData* Entry)
{
    if (!Entry || !Folder) return false;
    if (Entry->ChildList()) {
        Folder = Entry->ChildList();
        return true;
    }
    return Up();
}
