#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

namespace
{
/** Gives every test a message manager (timers, change broadcasters and the
    processor need one) for the life of the test binary. */
class JuceTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { juce = std::make_unique<juce::ScopedJuceInitialiser_GUI>(); }
    void TearDown() override { juce.reset(); }

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juce;
};

const auto* const environment = ::testing::AddGlobalTestEnvironment (new JuceTestEnvironment());
} // namespace
