// The main window's Excel commands: the three imports and the export of the
// shown print records.
#include "app/Tmain.h"

void Tmain::connectExchangeCommands()
{
}
