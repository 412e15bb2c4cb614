#include "TMathsParser.h"
