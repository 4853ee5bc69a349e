#include "platform/engine/Object.h"

// The object table lives inline in the header.
