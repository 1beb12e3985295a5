/*
 * Checks how the processor saves its parameters, seed and chord strip and loads them back, from
 * good, old, damaged and hostile data. A saved state is a block of a magic number, a length, XML
 * text and a zero byte; the helpers build such blocks from a processor or from raw text. Most
 * tests load a block and compare fields, or save again and compare bytes, which covers parameters,
 * seed and strip at once. A load on another thread waits in stateExchange until applyPending()
 * runs on the message thread, while a save already sees it. The last test watches the host's side:
 * which changes are reported and what sounds during a load.
 */
#include "PlaybackHarness.h"

#include "engine/EventAssembly.h"
#include "plugin/SavedState.h"
#include "plugin/VantorChordsProcessor.h"
#include "support/ProcessorState.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <thread>

using namespace testing_support;

namespace
{
cb::StripSlot slot (int rootOffset, cb::Quality quality, int bass, const char* roman, double bars)
{
    cb::StripSlot s;
    s.chord = { rootOffset, quality, bass, roman };
    s.lengthBars = bars;
    return s;
}

/** Frames raw text as saved state, whatever it holds. */
juce::MemoryBlock rawFrame (const std::string& text)
{
    juce::MemoryOutputStream out;
    // writeInt() writes the low byte first, so these are the bytes "VC2!" that start a block.
    out.writeInt (0x21324356);
    // The stated length counts the closing zero here; a block saved by the processor states the
    // text alone.
    out.writeInt ((int) text.size() + 1);
    out.write (text.data(), text.size());
    out.writeByte (0);
    return out.getMemoryBlock();
}

void setParameter (VantorChordsProcessor& processor, const char* id, float denormalised)
{
    auto* p = processor.apvts.getParameter (id);
    // Takes the value in the parameter's own units, such as octave -2. The host interface works in
    // 0..1, so it is converted first, and listeners are told as for a change by the user.
    p->setValueNotifyingHost (p->convertTo0to1 (denormalised));
}

std::vector<float> parameterValues (VantorChordsProcessor& processor)
{
    std::vector<float> values;
    for (auto* p : processor.getParameters())
        values.push_back (p->getValue());
    return values;
}

/** A strip with every feature: bass, override, melody, all three lengths. */
cb::Strip richStrip()
{
    // The lengths add up to 1 + 0.5 + 2 = 3.5 bars, the 14 beats that tests expect as the engine's
    // sequence length.
    cb::Strip strip;
    auto a = slot (0, cb::Quality::Major7, -1, "I", 1.0);
    a.melody = { { 7, 0.0, 1.5, 100 }, { 12, 1.5, 0.5, 64 } };
    auto b = slot (9, cb::Quality::Minor, 4, "vi", 0.5);
    b.inversionOverride = 2;
    auto c = slot (7, cb::Quality::Dominant7, -1, "V", 2.0);
    // Override 0 is a real choice and must not be lost as if none were set; slot a has none.
    c.inversionOverride = 0;
    c.melody = { { -2, 3.0, 4.0, 1 } };
    strip.add (a);
    strip.add (b);
    strip.add (c);
    return strip;
}
/** What an instance holding richStrip() and the seed saves. */
juce::MemoryBlock savedRichState (uint32_t seed)
{
    VantorChordsProcessor source;
    source.strip = richStrip();
    source.seed = seed;
    // The strip and seed were written straight into the fields, so the processor has to be told
    // before the save.
    source.stripChanged();
    return save (source);
}
} // namespace

TEST (SavedStateRoundTrip, ReproducesParametersSeedAndEveryStripField)
{
    VantorChordsProcessor source;
    setParameter (source, "root", 2.0f);
    setParameter (source, "scale", 6.0f);
    setParameter (source, "spread", 0.75f);
    setParameter (source, "octave", -2.0f);
    setParameter (source, "mode", 2.0f);
    setParameter (source, "rate", 4.0f);
    setParameter (source, "gate", 0.37f);
    setParameter (source, "humanize", 0.9f);
    setParameter (source, "topline", 0.0f);
    source.strip = richStrip();
    // The largest 32-bit value, which would come back wrong from any signed or shorter reading.
    source.seed = 4294967295u;
    source.stripChanged();

    VantorChordsProcessor target;
    load (target, save (source));

    EXPECT_EQ (target.seed, 4294967295u);
    EXPECT_EQ (target.strip, source.strip);
    EXPECT_EQ (parameterValues (target), parameterValues (source));
    EXPECT_EQ (target.engine.current.load()->length, 14.0) << "the loaded strip is playing";
}

TEST (SavedStateRoundTrip, DocumentLayout)
{
    VantorChordsProcessor processor;
    processor.strip = richStrip();
    processor.seed = 9;
    processor.stripChanged();
    const auto block = save (processor);

    const auto* bytes = static_cast<const uint8_t*> (block.getData());
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes), 0x21324356u);
    // 9 is the 8 header bytes and the closing zero, neither of which belongs to the text.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    const auto xml = xmlOf (block);
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("PARAMS"));
    EXPECT_EQ (xml->getStringAttribute ("seed"), "9");
    const auto parameterCount = VantorChordsProcessor::parameterIds().size();
    // One child for each parameter, and the strip after them at index parameterCount.
    EXPECT_EQ (xml->getNumChildElements(), parameterCount + 1);
    EXPECT_TRUE (xml->getChildElement (parameterCount)->hasTagName ("STRIP")) << "the strip comes last";
    for (const auto& id : VantorChordsProcessor::parameterIds())
        EXPECT_NE (xml->getChildByAttribute ("id", id), nullptr) << id;
    // An override is written only when it is set: the second slot has 2, the first has no
    // attribute at all, which is how "none" differs from 0.
    const auto* second = xml->getChildByName ("STRIP")->getChildElement (1);
    EXPECT_EQ (second->getStringAttribute ("inversionOverride"), "2");
    EXPECT_FALSE (xml->getChildByName ("STRIP")->getChildElement (0)->hasAttribute ("inversionOverride"));
}

TEST (SavedStateLoading, ClampsAndDefaultsEveryValue)
{
    VantorChordsProcessor processor;
    // The first slot exceeds each range: root 14 becomes 11, quality 30 becomes 24, bass -5
    // becomes -1 and inversion 9 becomes 3. The lengths are 0.5, 1 and 2 only, and others go to
    // the nearest.
    load (processor, framed (R"(<PARAMS seed="12"><STRIP>
        <SLOT rootOffset="14" quality="30" bassOffset="-5" lengthBars="0.75" inversionOverride="9">
          <NOTE semis="60" start="-2" length="0" velocity="0"/>
          <NOTE/>
          <OTHER semis="3"/>
        </SLOT>
        <SLOT rootOffset="-3" quality="-1" bassOffset="12" roman="bVII" lengthBars="1.4" inversionOverride="-1"/>
        <SLOT lengthBars="1.6"/>
        <SLOT lengthBars="7"/>
        <SLOT lengthBars="nonsense" quality="inf"/>
        <NOTSLOT/>
      </STRIP></PARAMS>)"));

    const auto& slots = processor.strip.slots;
    // Five SLOT elements count; NOTSLOT is skipped, as OTHER is among the notes.
    ASSERT_EQ (slots.size(), 5u);
    EXPECT_EQ (slots[0].chord.rootOffset, 11);
    EXPECT_EQ (slots[0].chord.quality, static_cast<cb::Quality> (24));
    EXPECT_EQ (slots[0].chord.bassOffset, -1);
    EXPECT_EQ (slots[0].chord.roman, "");
    // 0.75 lies midway between 0.5 and 1, and the tie goes to the shorter length.
    EXPECT_EQ (slots[0].lengthBars, 0.5);
    EXPECT_EQ (slots[0].inversionOverride, std::optional<int32_t> (3));
    ASSERT_EQ (slots[0].melody.size(), 2u);
    EXPECT_EQ (slots[0].melody[0], (cb::MelodyNote { 48, 0.0, 0.01, 1 }));
    // The empty NOTE gets the defaults: semitone 0, start 0, length 1, velocity 100.
    EXPECT_EQ (slots[0].melody[1], (cb::MelodyNote { 0, 0.0, 1.0, 100 }));

    EXPECT_EQ (slots[1].chord.rootOffset, 0);
    EXPECT_EQ (slots[1].chord.quality, static_cast<cb::Quality> (0));
    EXPECT_EQ (slots[1].chord.bassOffset, 11);
    EXPECT_EQ (slots[1].chord.roman, "bVII");
    EXPECT_EQ (slots[1].lengthBars, 1.0);
    // An inversion of -1 is clamped to 0 and stays an override; only a missing attribute, as in
    // the next slot, leaves it unset.
    EXPECT_EQ (slots[1].inversionOverride, std::optional<int32_t> (0));

    EXPECT_EQ (slots[2].lengthBars, 2.0);
    EXPECT_FALSE (slots[2].inversionOverride.has_value());
    EXPECT_EQ (slots[2].chord.bassOffset, -1);
    EXPECT_EQ (slots[3].lengthBars, 2.0);
    EXPECT_EQ (slots[4].lengthBars, 0.5) << "unreadable text reads as 0, the nearest length is half a bar";
    EXPECT_EQ (processor.seed, 12u);
}

TEST (SavedStateLoading, KeepsTheFirstSixteenOfTwentySlots)
{
    juce::String xml = "<PARAMS><STRIP>";
    // Each label carries its index, so the last one kept shows that the sixteen came from the
    // front; i % 12 keeps every root in range.
    for (int i = 0; i < 20; ++i)
        xml << "<SLOT rootOffset=\"" << (i % 12) << "\" roman=\"s" << i << "\"/>";
    xml << "</STRIP></PARAMS>";

    VantorChordsProcessor processor;
    load (processor, framed (xml));
    ASSERT_EQ (processor.strip.slots.size(), 16u);
    EXPECT_EQ (processor.strip.slots.back().chord.roman, "s15");
    EXPECT_EQ (processor.seed, 1u) << "no seed attribute";
}

TEST (SavedStateLoading, SeedIsTruncatedToThirtyTwoBits)
{
    VantorChordsProcessor processor;
    // 4294967298 is 2^32 + 2, so the low 32 bits are 2. In the same way -1 becomes all ones,
    // 4294967295.
    load (processor, framed ("<PARAMS seed=\"4294967298\"/>"));
    EXPECT_EQ (processor.seed, 2u);
    load (processor, framed ("<PARAMS seed=\"-1\"/>"));
    EXPECT_EQ (processor.seed, 4294967295u);
}

TEST (SavedStateLoading, ParametersMissingFromTheDocumentReturnToTheirDefaults)
{
    VantorChordsProcessor processor;
    setParameter (processor, "rate", 0.0f);
    setParameter (processor, "mode", 1.0f);
    setParameter (processor, "follow", 1.0f);
    setParameter (processor, "voiceLeading", 1.0f);
    processor.strip = richStrip();
    processor.stripChanged();

    // Only mode is named, so rate, follow and voiceLeading go back to their defaults from the
    // values set above. The unknown id is ignored.
    load (processor, framed (R"(<PARAMS><PARAM id="mode" value="2"/><PARAM id="nonsense" value="5"/></PARAMS>)"));
    const auto v = processor.paramValues();
    EXPECT_FALSE (processor.followsHost()) << "states saved before following existed load with it off";
    EXPECT_FALSE (v.voiceLeading) << "states saved before voice leading existed load with it off";
    EXPECT_EQ (v.rate, 3);
    EXPECT_EQ (v.mode, 2);
    EXPECT_TRUE (processor.strip.slots.empty()) << "a document without a strip loads an empty strip";
}

TEST (SavedStateLoading, DataThatIsNotOursChangesNothing)
{
    VantorChordsProcessor processor;
    setParameter (processor, "scale", 4.0f);
    processor.strip = richStrip();
    processor.seed = 55;
    processor.stripChanged();
    // Each case is compared with these bytes, so a change to any saved value shows, not only one
    // to the seed.
    const auto before = save (processor);

    auto wrongMagic = framed ("<PARAMS seed=\"3\"/>");
    // One changed byte in the magic number is enough for the block to be refused.
    static_cast<uint8_t*> (wrongMagic.getData())[0] ^= 0xff;
    auto zeroLength = framed ("<PARAMS seed=\"3\"/>");
    juce::ByteOrder::littleEndianInt (zeroLength.getData());
    // Bytes 4 to 7 are the stated length; the text behind them is left intact.
    std::memset (static_cast<uint8_t*> (zeroLength.getData()) + 4, 0, 4);

    // Most cases carry seed 3, so a load that gets through would show against 55. The "not XML"
    // block gives its size, 4 + 4 + 5 = 13, because the zeros in its length field would end a
    // plain string early.
    const std::vector<std::pair<const char*, juce::MemoryBlock>> cases {
        { "another root", framed ("<OTHERPLUGIN seed=\"3\"><STRIP/></OTHERPLUGIN>") },
        { "wrong magic", wrongMagic },
        { "stated length zero", zeroLength },
        { "too short", juce::MemoryBlock (before.getData(), 8) },
        { "not XML", juce::MemoryBlock ("VC2!\x05\0\0\0<<<<<", 13) },
        { "empty", juce::MemoryBlock() },
        { "text ending inside a UTF-8 character", rawFrame ("<PARAMS seed=\"3\"><STRIP><SLOT roman=\"\xE2\x99") },
        { "a broken UTF-8 character", rawFrame ("<PARAMS seed=\"3\"><STRIP><SLOT roman=\"\xE2(\"/></STRIP></PARAMS>") },
    };
    for (const auto& [what, block] : cases)
    {
        SCOPED_TRACE (what);
        load (processor, block);
        EXPECT_EQ (save (processor), before);
        EXPECT_EQ (processor.seed, 55u);
    }
    // A null pointer with a size above zero must be refused before any byte is read.
    processor.setStateInformation (nullptr, 100);
    EXPECT_EQ (save (processor), before);
}

TEST (SavedStateLoading, SurvivesMutatedAndRandomDataWithAConsistentState)
{
    const auto valid = savedRichState (321);

    // One processor takes all 3000 loads, so each starts from whatever the last accepted one left
    // behind.
    VantorChordsProcessor processor;
    // A fixed seed makes a failing round come back on the next run.
    std::mt19937 rng (2024);
    std::uniform_int_distribution<int> byte (0, 255);
    for (int i = 0; i < 3000; ++i)
    {
        juce::MemoryBlock data = valid;
        auto* bytes = static_cast<uint8_t*> (data.getData());
        const auto size = (int) data.getSize();
        switch (i % 4)
        {
            case 0: // flip a few bytes of the XML text
                // i is a multiple of 4 here, and 1 + i % 5 gives one to five bytes. The index runs
                // from 8 to size - 2, which spares the header and the closing zero.
                for (int k = 0; k < 1 + i % 5; ++k)
                    bytes[8 + rng() % (uint32_t) (size - 9)] = (uint8_t) byte (rng);
                break;
            case 1: // cut it short, keeping the stated length
                // The remainder is at most size - 1, so the block is always shorter than before,
                // down to nothing, and its stated length can point past its end.
                data.setSize ((size_t) (rng() % (uint32_t) size));
                break;
            case 2: // random bytes behind a valid header
                for (int k = 8; k < size; ++k)
                    bytes[k] = (uint8_t) byte (rng);
                break;
            default: // anything at all
                // 0 to 63 bytes, so some blocks are too short even for the header.
                data.setSize (rng() % 64);
                for (size_t k = 0; k < data.getSize(); ++k)
                    static_cast<uint8_t*> (data.getData())[k] = (uint8_t) byte (rng);
        }
        load (processor, data);

        // Whether a block was accepted does not matter here: the strip has to lie within its
        // ranges after every load, since playback and the next save work from it.
        ASSERT_LE (processor.strip.slots.size(), 16u);
        for (const auto& s : processor.strip.slots)
        {
            ASSERT_TRUE (s.chord.rootOffset >= 0 && s.chord.rootOffset <= 11);
            ASSERT_TRUE ((int) s.chord.quality >= 0 && (int) s.chord.quality <= 24);
            ASSERT_TRUE (s.chord.bassOffset >= -1 && s.chord.bassOffset <= 11);
            ASSERT_TRUE (s.lengthBars == 0.5 || s.lengthBars == 1.0 || s.lengthBars == 2.0);
            for (const auto& n : s.melody)
                ASSERT_TRUE (n.semis >= -36 && n.semis <= 48 && n.start >= 0.0 && n.length >= 0.01
                             && n.velocity >= 1 && n.velocity <= 127);
        }
        const auto v = processor.paramValues();
        ASSERT_TRUE (v.gate >= 0.1f && v.gate <= 1.0f);
        ASSERT_TRUE (v.swing >= 0.0f && v.swing <= 0.6f);
    }
}

TEST (SavedStateThreads, LoadOnAHostThreadIsAppliedOnTheMessageThread)
{
    const auto document = savedRichState (99);

    VantorChordsProcessor processor;
    juce::MemoryBlock savedRightAfter;
    // Stands for a host that restores and saves on a thread of its own. The join comes before the
    // main thread reads savedRightAfter, so the two never touch it at once.
    std::thread host ([&]
    {
        load (processor, document);
        processor.getStateInformation (savedRightAfter);
    });
    host.join();

    // Saving right after loading, before the message thread has caught up,
    // already writes the loaded strip and seed.
    VantorChordsProcessor check;
    load (check, savedRightAfter);
    EXPECT_EQ (check.strip, richStrip());
    EXPECT_EQ (check.seed, 99u);

    // The processor's own strip and seed change only on the message thread.
    EXPECT_TRUE (processor.strip.slots.empty());
    // Called by hand, this does the message thread's part: strip, seed and the engine's sequence
    // change here, not in load().
    processor.stateExchange.applyPending();
    EXPECT_EQ (processor.strip, richStrip());
    EXPECT_EQ (processor.seed, 99u);
    EXPECT_DOUBLE_EQ (processor.engine.current.load()->length, 14.0);
}

TEST (SavedStateThreads, SavesAndLoadsOnAnotherThreadWhileTheEditorEditsTheStrip)
{
    const auto document = savedRichState (1);

    VantorChordsProcessor processor;
    std::atomic<bool> done { false };
    std::thread host ([&]
    {
        for (int i = 0; i < 300; ++i)
        {
            juce::MemoryBlock block;
            processor.getStateInformation (block);
            // Every third round loads the fixed document; the others load back what was just
            // saved, so states travel both ways while the strip is being edited.
            if (i % 3 == 0)
                load (processor, document);
            else
                load (processor, block);
        }
        done.store (true);
    });

    // The message thread keeps editing, as the strip view would.
    std::mt19937 rng (5);
    while (! done.load())
    {
        // Pending loads are taken up before the edit, so the edit works on the loaded strip.
        processor.stateExchange.applyPending();
        // Adds until the strip holds 16 slots, then empties it, so saves catch it at every size.
        if (processor.strip.slots.size() < 16)
            processor.strip.add (slot ((int) (rng() % 12), cb::Quality::Minor7, -1, "x", 1.0));
        else
            processor.strip.slots.clear();
        processor.seed = rng();
        processor.stripChanged();
    }
    host.join();
    // The last load may still be waiting after the join. Applied later, it would replace the strip
    // that the save below is compared with.
    processor.stateExchange.applyPending();

    // What a save writes now is exactly the processor's own state.
    VantorChordsProcessor check;
    load (check, save (processor));
    EXPECT_EQ (check.strip, processor.strip);
    EXPECT_EQ (check.seed, processor.seed);
}

// ---- damaged and hostile documents ----------------------------------------------------
namespace
{
/** Loads the data into a processor holding the rich strip; the result is
    whether anything changed, and the check that what a load leaves behind
    saves, loads and saves to the same bytes. */
bool loadChangesState (VantorChordsProcessor& processor, const juce::MemoryBlock& data)
{
    // Taken before the load, so the answer covers everything a save holds; a refused document must
    // leave the bytes equal.
    const auto before = save (processor);
    load (processor, data);
    const auto first = save (processor);

    VantorChordsProcessor again;
    // A second processor has only the saved bytes to go on, so a value that is written differently
    // from how it is read shows up as a difference.
    load (again, first);
    EXPECT_EQ (save (again), first) << "save, load, save must give the same bytes";
    return first != before;
}

std::string nested (const std::string& open, const std::string& close, int depth)
{
    // All the opening tags come first, then all the closing ones, so each pair encloses the next.
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += open;
    for (int i = 0; i < depth; ++i)
        text += close;
    return text;
}

VantorChordsProcessor& withRichState (VantorChordsProcessor& processor)
{
    // Seed 77 appears in none of the documents, which makes a wrongly accepted one easy to see.
    load (processor, savedRichState (77));
    return processor;
}
} // namespace

TEST (SavedStateHostileInput, DocumentsThatCannotBeReadSafelyChangeNothing)
{
    const std::vector<std::pair<const char*, std::string>> cases {
        { "processing instruction inside an element (JUCE's reader never returns)", "<a><?" "?>b" },
        { "the same inside our root", "<PARAMS seed=\"3\"><?" "?>b</PARAMS>" },
        { "30,000 levels of nesting (JUCE's reader overflows the stack)",
          "<PARAMS seed=\"3\">" + nested ("<a>", "</a>", 30000) + "</PARAMS>" },
        { "nine levels", "<PARAMS seed=\"3\">" + nested ("<a>", "</a>", 8) + "</PARAMS>" },
        { "a repeated attribute (loaded as one value, saved as another)",
          R"(<PARAMS><PARAM id="arp" value="1" value="7"/></PARAMS>)" },
        { "DTD with an entity that expands to markup",
          R"(<!DOCTYPE PARAMS [<!ENTITY e "<STRIP/>">]><PARAMS seed="3">&e;</PARAMS>)" },
        { "an unknown entity", R"(<PARAMS seed="&nope;"/>)" },
        { "a character reference to zero", R"(<PARAMS seed="3"><STRIP><SLOT roman="&#0;"/></STRIP></PARAMS>)" },
        { "a character reference beyond Unicode", R"(<PARAMS seed="3"><STRIP><SLOT roman="&#x110000;"/></STRIP></PARAMS>)" },
        { "text inside an element", "<PARAMS seed=\"3\">text</PARAMS>" },
        { "CDATA", "<PARAMS seed=\"3\"><![CDATA[x]]></PARAMS>" },
        { "a mismatched end tag", "<PARAMS seed=\"3\"><STRIP></SLOT></PARAMS>" },
        { "content after the root", "<PARAMS seed=\"3\"/><PARAMS seed=\"4\"/>" },
        { "an unterminated comment", "<PARAMS seed=\"3\"/><!-- " },
        { "an overlong UTF-8 form", "<PARAMS seed=\"3\"><STRIP><SLOT roman=\"\xC0\xAF\"/></STRIP></PARAMS>" },
        { "a UTF-16 surrogate in UTF-8", "<PARAMS seed=\"3\"><STRIP><SLOT roman=\"\xED\xA0\x80\"/></STRIP></PARAMS>" },
    };

    for (const auto& [what, text] : cases)
    {
        SCOPED_TRACE (what);
        // A new processor for each case, so one that wrongly loads cannot spoil those after it.
        VantorChordsProcessor processor;
        EXPECT_FALSE (loadChangesState (withRichState (processor), rawFrame (text)));
        EXPECT_EQ (processor.seed, 77u);
    }
}

TEST (SavedStateHostileInput, AcceptedDocumentsLoadConsistentlyAndRoundTrip)
{
    struct Case
    {
        const char* what;
        std::string text;
        // Runs after the load and the round trip, on the processor that took the document.
        std::function<void (VantorChordsProcessor&)> check;
    };
    // getValue() is in 0..1, so it is converted back to the gate's own units before comparing.
    const auto gate = [] (VantorChordsProcessor& p) { return p.apvts.getParameter ("gate")->convertFrom0to1 (p.apvts.getParameter ("gate")->getValue()); };

    const std::vector<Case> cases {
        { "three STRIP elements: the first is the strip, the others are dropped",
          R"(<PARAMS><STRIP><SLOT rootOffset="0" roman="I"/></STRIP><STRIP><SLOT rootOffset="5" roman="IV"/></STRIP><STRIP><SLOT rootOffset="7" roman="V"/></STRIP></PARAMS>)",
          [] (VantorChordsProcessor& p)
          {
              // The first strip replaces the rich one whole: one slot, not three and not a merge.
              ASSERT_EQ (p.strip.slots.size(), 1u);
              EXPECT_EQ (p.strip.slots[0].chord.roman, "I");
              const auto xml = juce::AudioProcessor::getXmlFromBinary (save (p).getData(), (int) save (p).getSize());
              int strips = 0;
              for (auto* child : xml->getChildIterator())
                  strips += child->hasTagName ("STRIP") ? 1 : 0;
              EXPECT_EQ (strips, 1);
          } },
        { "gate NaN keeps the default gate",
          R"(<PARAMS><PARAM id="mode" value="2"/><PARAM id="gate" value="nan"/></PARAMS>)",
          [&] (VantorChordsProcessor& p)
          {
              // The bad gate drops only itself; mode from the same document is still taken.
              EXPECT_EQ (p.paramValues().mode, 2);
              EXPECT_FLOAT_EQ (gate (p), 0.8f);
          } },
        { "infinite gate keeps the default gate", R"(<PARAMS><PARAM id="gate" value="-inf"/></PARAMS>)",
          [&] (VantorChordsProcessor& p) { EXPECT_FLOAT_EQ (gate (p), 0.8f); } },
        { "an exponent beyond every double (JUCE's reader overflows)",
          R"(<PARAMS seed="99999999999999999999999"><PARAM id="gate" value="1e9999999999"/><STRIP><SLOT rootOffset="-99999999999999999999" lengthBars="1e9999999999"><NOTE start="1e-9999999999" length="5e9999999999"/></SLOT></STRIP></PARAMS>)",
          [&] (VantorChordsProcessor& p)
          {
              EXPECT_FLOAT_EQ (gate (p), 0.8f);
              // The seed is held at the largest 64-bit number, whose low 32 bits are all ones.
              EXPECT_EQ (p.seed, 0xffffffffu) << "saturated to the largest 64-bit number";
              ASSERT_EQ (p.strip.slots.size(), 1u);
              EXPECT_EQ (p.strip.slots[0].chord.rootOffset, 0);
              // A number beyond every double gives the default of one bar, unlike plain text such
              // as "nonsense", which reads as 0 and ends at half a bar.
              EXPECT_EQ (p.strip.slots[0].lengthBars, 1.0) << "unreadable: the default";
              ASSERT_EQ (p.strip.slots[0].melody.size(), 1u);
              // Both note times are out of reach of a double, and each falls back to its default,
              // start 0 and length 1.
              EXPECT_EQ (p.strip.slots[0].melody[0], (cb::MelodyNote { 0, 0.0, 1.0, 100 }));
          } },
        { "a repeated PARAM: the first counts",
          R"(<PARAMS><PARAM id="arp" value="3"/><PARAM id="arp" value="5"/><EXTRA a="1"/></PARAMS>)",
          [] (VantorChordsProcessor& p) { EXPECT_EQ (p.paramValues().arp, 3); } },
        { "values between a parameter's steps and beyond its range",
          R"(<PARAMS><PARAM id="arp" value="2.6"/><PARAM id="octave" value="-7"/><PARAM id="spread" value="0.6"/><PARAM id="gate" value="0.123456789012345678"/></PARAMS>)",
          [] (VantorChordsProcessor& p)
          {
              // 2.6 goes to the nearest whole step, 3; octave -7 stops at the end of its range,
              // -2; spread 0.6 goes to its nearest step, 0.5. The long gate value is tested by the
              // round trip alone.
              EXPECT_EQ (p.paramValues().arp, 3);
              EXPECT_EQ (p.paramValues().octave, -2);
              EXPECT_FLOAT_EQ (p.paramValues().spread, 0.5f);
          } },
        { "note times that do not read back as written by JUCE",
          R"(<PARAMS><STRIP><SLOT><NOTE start="0.70000000000000006661" length="3.3333333333333335"/></SLOT></STRIP></PARAMS>)",
          [] (VantorChordsProcessor& p) { ASSERT_EQ (p.strip.slots.at (0).melody.size(), 1u); } },
        { "XML declaration, comments, single quotes and references",
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- hand-edited -->\n<PARAMS seed='5'>\n  <STRIP>"
          "<SLOT roman='&#x266D;VII &amp; &lt;x&gt; &quot;&apos;&#10;'/></STRIP>\n</PARAMS>\n<!-- end -->",
          [] (VantorChordsProcessor& p)
          {
              EXPECT_EQ (p.seed, 5u);
              ASSERT_EQ (p.strip.slots.size(), 1u);
              // References are resolved once: &#x266D; becomes the three UTF-8 bytes of the flat
              // sign and &#10; a real line break, which then has to survive the save and load in
              // loadChangesState().
              EXPECT_EQ (p.strip.slots[0].chord.roman, "\xE2\x99\xAD" "VII & <x> \"'\n");
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        VantorChordsProcessor processor;
        // Each document differs from the rich state, so a true result proves it was taken and not
        // silently refused.
        EXPECT_TRUE (loadChangesState (withRichState (processor), rawFrame (c.text)));
        c.check (processor);
    }
}

TEST (SavedStateHostileInput, NanGateRendersLikeTheDefaultGate)
{
    // In Arp mode the gate decides how many notes fit; a NaN gate used to
    // drop most of them.
    const auto document = [] (const char* gateAttribute)
    {
        // Both documents come from this one text and differ only in the gate element, so any
        // difference in the notes is due to it.
        return juce::String (R"(<PARAMS><PARAM id="mode" value="2"/>)") + gateAttribute
             + R"(<STRIP><SLOT rootOffset="0" quality="0" roman="I" lengthBars="2"/><SLOT rootOffset="7" quality="0" roman="V" lengthBars="2"/></STRIP></PARAMS>)";
    };
    VantorChordsProcessor withNan, withDefault;
    load (withNan, framed (document (R"(<PARAM id="gate" value="nan"/>)")));
    load (withDefault, framed (document ("")));

    const auto notes = cb::eventsFor (withNan.paramValues(), withNan.strip, withNan.seed);
    EXPECT_EQ (notes, cb::eventsFor (withDefault.paramValues(), withDefault.strip, withDefault.seed));
    // Guards the comparison above, which two nearly empty lists would pass as well.
    EXPECT_GT (notes.size(), 16u);
}

TEST (SavedStateHostileInput, WhatThePluginSavesLoadsBackByteForByte)
{
    // Before and after this change: the writer's own output is read as it
    // always was, in every parameter and strip value.
    VantorChordsProcessor source;
    setParameter (source, "gate", 0.37f);
    setParameter (source, "swing", 0.123f);
    setParameter (source, "humanize", 0.9f);
    source.strip = richStrip();
    // The flat sign is several bytes long, and the markup characters, quotes and tab come back
    // unchanged only if the writer escapes them in the attribute.
    source.strip.slots[0].chord.roman = "\xE2\x99\xAD" "VII<&>\"'\t";
    // The sum is 0.30000000000000004 as a double, not 0.3, so a start written with too few digits
    // would come back different.
    source.strip.slots[0].melody[0].start = 0.1 + 0.2;
    source.seed = 123456789;
    source.stripChanged();
    const auto saved = save (source);

    VantorChordsProcessor target;
    load (target, saved);
    EXPECT_EQ (save (target), saved);
    EXPECT_EQ (target.strip.slots[0].chord.roman, source.strip.slots[0].chord.roman);
    EXPECT_EQ (parameterValues (target), parameterValues (source));
}

TEST (SavedStateLoading, TellsTheHostOnlyTheValuesItEndsWithAndNeverPlaysTheDefaultsInBetween)
{
    // Follow is on in the saved project and in the instance, whose host
    // plays a long chord; the load changes only the root and the gate.
    testing_support::Host host;
    auto& processor = host.processor;
    setParameter (processor, "follow", 1.0f);
    setParameter (processor, "root", 2.0f);
    setParameter (processor, "gate", 0.5f);
    processor.strip = richStrip();
    processor.stripChanged();
    // Saved with root 2 and gate 0.5; both are moved afterwards, so they are the only two values
    // the load has to change.
    const auto saved = save (processor);
    setParameter (processor, "root", 7.0f);
    setParameter (processor, "gate", 0.9f);
    processor.timerCallback();

    host.playHead.playing = true;
    // A quarter beat in, well inside the first chord of four beats, so the chord is held when the
    // load begins.
    host.playHead.ppq = 0.25;
    host.block (16); // the first chord starts
    host.playHead.ppq.reset(); // from here on the host plays on without reporting every position

    // A host recording automation, which also runs an audio block whenever
    // a value reaches it.
    struct Recorder : juce::AudioProcessorListener
    {
        testing_support::Host& host;
        std::vector<std::pair<int, float>> changes;
        std::vector<testing_support::Written> played;

        explicit Recorder (testing_support::Host& h) : host (h) {}
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
        {
            // Runs inside the load, at the moment the host is told of a value. The audio block
            // therefore plays whatever the parameters hold in mid-load, and a passing default
            // would be heard and recorded.
            changes.emplace_back (index, value);
            for (const auto& w : host.block (16))
                played.push_back (w);
        }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    } recorder (host);

    processor.addListener (&recorder);
    load (processor, saved);
    // The recorder is a local object, so it has to be removed before the processor could call it
    // after its end.
    processor.removeListener (&recorder);

    const auto& ids = VantorChordsProcessor::parameterIds();
    auto* root = processor.apvts.getParameter ("root");
    auto* gate = processor.apvts.getParameter ("gate");
    // One entry for each changed parameter, root before gate, already at its final value. A reset
    // to the defaults first would add entries, for follow among others.
    const std::vector<std::pair<int, float>> expected { { ids.indexOf ("root"), root->convertTo0to1 (2.0f) },
                                                        { ids.indexOf ("gate"), gate->convertTo0to1 (0.5f) } };
    EXPECT_EQ (recorder.changes, expected);
    for (const auto& w : recorder.played)
        EXPECT_TRUE (w.on) << "the followed chord was cut while the state loaded: " << w;
    // A fresh processor given the same bytes shows what the values should be; arriving from a
    // changed state must give the same.
    EXPECT_EQ (parameterValues (processor), [&] { VantorChordsProcessor other; load (other, saved); return parameterValues (other); }());
}
