#include "ui/app/zarn_app_errors_handler.h"
