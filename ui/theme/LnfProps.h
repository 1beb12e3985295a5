#pragma once

#include <juce_core/juce_core.h>

/** Names of the component properties through which animated widgets publish
    their current state to ChordLookAndFeel. Each holds a double, except
    prefix, which holds a string. */
namespace LnfProps
{
inline const juce::Identifier glow { "glow" };
inline const juce::Identifier hover { "hover" };
inline const juce::Identifier on { "on" };
inline const juce::Identifier prefix { "prefix" };
inline const juce::Identifier down { "down" };
inline const juce::Identifier enabled { "enabled" };
inline const juce::Identifier pos { "pos" };
} // namespace LnfProps
