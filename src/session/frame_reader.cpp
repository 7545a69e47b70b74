#include "session/frame_reader.h"
