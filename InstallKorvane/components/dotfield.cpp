#include "dotfield.h"
