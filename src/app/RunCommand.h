#pragma once
// The guard lives with the program's common parts, where every room reaches it.
#include "common/Prompter.h"
#include "common/RunCommand.h"
#include "store/StoreError.h"
