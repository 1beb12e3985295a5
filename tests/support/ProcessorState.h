#pragma once

#include "plugin/VantorChordsProcessor.h"

namespace testing_support
{
/** What the processor saves, as a host stores it in a project. */
inline juce::MemoryBlock save (VantorChordsProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

/** Hands saved bytes back to the processor, as a host does on loading a project. */
inline void load (VantorChordsProcessor& processor, const juce::MemoryBlock& block)
{
    processor.setStateInformation (block.getData(), (int) block.getSize());
}

/** The document inside saved bytes (null if they hold none). */
inline std::unique_ptr<juce::XmlElement> xmlOf (const juce::MemoryBlock& block)
{
    return juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
}

/** XML text framed as the processor's saved state. */
inline juce::MemoryBlock framed (const juce::String& xmlText)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (xmlText), block);
    return block;
}
} // namespace testing_support
