// The main window's database file commands (backup, restore, compaction) and
// the structure editor.
#include "app/Tmain.h"

void Tmain::connectMaintenanceCommands()
{
}
