// Hands any bytes to the processor's setStateInformation, as a host does with
// a damaged or crafted project. An input that starts with the framing's magic
// number is used as it is; any other is framed first, so that mutations of
// the XML text reach the document reader.
//
// Whatever loads must save, load and save to the same bytes; whatever does
// not load must change nothing. ASan and UBSan watch every step, and
// libFuzzer's -timeout catches a load that does not return.
#include "plugin/SavedState.h"
#include "plugin/VantorChordsProcessor.h"

#include <juce_events/juce_events.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <memory>

namespace
{
constexpr juce::uint32 magic = 0x21324356;

// Made in LLVMFuzzerInitialize and gone before static destruction: JUCE's
// shutdown must run while its own statics still exist.
std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juceInitialiser;
std::unique_ptr<VantorChordsProcessor> instance;
juce::MemoryBlock lastSaved; // what the processor saves now

VantorChordsProcessor& processor()
{
    return *instance;
}

juce::MemoryBlock save (VantorChordsProcessor& p)
{
    juce::MemoryBlock block;
    p.getStateInformation (block);
    return block;
}

void load (VantorChordsProcessor& p, const juce::MemoryBlock& block)
{
    p.setStateInformation (block.getData(), (int) block.getSize());
}

[[noreturn]] void fail (const char* what)
{
    std::fprintf (stderr, "StateFuzzer: %s\n", what);
    std::abort();
}

juce::MemoryBlock stateFrom (const uint8_t* data, size_t size)
{
    if (size >= 4 && juce::ByteOrder::littleEndianInt (data) == magic)
        return { data, size };

    juce::MemoryOutputStream out;
    out.writeInt ((int) magic);
    out.writeInt ((int) size + 1);
    out.write (data, size);
    out.writeByte (0);
    return out.getMemoryBlock();
}

void checkConsistent (VantorChordsProcessor& p)
{
    for (auto* parameter : p.getParameters())
    {
        const auto value = parameter->getValue();
        if (! std::isfinite (value) || value < 0.0f || value > 1.0f)
            fail ("a parameter outside 0..1");
    }
    if (p.strip.slots.size() > (size_t) cb::Strip::maxSlots)
        fail ("more slots than a strip holds");
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    // This thread becomes the message thread, so loads apply at once.
    juceInitialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    instance = std::make_unique<VantorChordsProcessor>();
    lastSaved = save (*instance);
    std::atexit ([]
    {
        instance.reset();
        juceInitialiser.reset();
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size > 1000000)
        return 0;

    auto& p = processor();
    const auto state = stateFrom (data, size);
    const auto loads = SavedState::parse (state.getData(), (int) state.getSize(), p.apvts.state.getType(),
                                          p.getParameters()).has_value();

    load (p, state);
    checkConsistent (p);
    const auto first = save (p);
    if (! loads && first != lastSaved)
        fail ("data that does not load changed the state");

    load (p, first);
    lastSaved = save (p);
    if (lastSaved != first)
        fail ("save, load, save gave other bytes");
    return 0;
}
