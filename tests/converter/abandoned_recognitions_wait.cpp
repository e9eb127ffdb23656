#include "support/abandoned_recognitions_wait.h"

// Some of this program's tests abandon a recognition: the program ends after they have ended.
static ::testing::Environment* const kWaitForAbandonedRecognitions =
    ::testing::AddGlobalTestEnvironment(new AbandonedRecognitionsWait);
