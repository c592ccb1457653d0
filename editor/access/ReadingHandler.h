#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

/** A display as a screen reader sees it: a read-only value, read when asked. It never announces
    changes by itself, so a meter moving thirty times a second does not drown out speech. */
std::unique_ptr<juce::AccessibilityHandler> createReadingHandler (juce::Component& display,
                                                                  juce::AccessibilityRole role,
                                                                  std::function<juce::String()> readValue);
