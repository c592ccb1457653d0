#include "../../processor/PluginProcessor.h"

#include <gtest/gtest.h>

TEST (Parameters, Placeholder) { AmbrelAcousticAudioProcessor p; EXPECT_EQ (p.getParameters().size(), 12); }
