#pragma once
// Resource ids of the executable, shared by the resource script and the code.
#define PICKWISE_PACK_RESOURCE 101
