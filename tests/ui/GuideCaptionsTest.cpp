// The user guide and the README name the editor's controls by their
// captions, written in bold capitals (**DRAG MIDI**). Every such caption must
// be one the editor shows: the captions are read from what the editor's
// components draw in every snapshot scene and in the Standalone's editor
// (text is recorded glyph by glyph as it is painted), and from the texts its
// components hold (button texts, accessibility titles), which also covers
// what a component draws from a cached image.
#include "tools/editor-snapshot/EditorScenes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <map>
#include <regex>
#include <set>
#include <string>

namespace
{
/** A software renderer that also writes down every glyph drawn, with its
    font and place, so that the painted text can be read back. */
class TextRecorder : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    struct Glyph
    {
        juce::Font font;
        int glyph;
        juce::Point<float> at; // in the context's current coordinates
        int group;             // glyphs of one group share a coordinate space
    };

    explicit TextRecorder (const juce::Image& image) : LowLevelGraphicsSoftwareRenderer (image) {}

    void drawGlyph (int glyphNumber, const juce::AffineTransform& t) override
    {
        glyphs.push_back ({ getFont(), glyphNumber, { t.getTranslationX(), t.getTranslationY() }, group });
        LowLevelGraphicsSoftwareRenderer::drawGlyph (glyphNumber, t);
    }

    // A new origin, clip or state starts a new group: the coordinates of
    // glyphs on either side cannot be compared.
    void setOrigin (juce::Point<int> o) override { ++group; LowLevelGraphicsSoftwareRenderer::setOrigin (o); }
    void addTransform (const juce::AffineTransform& t) override { ++group; LowLevelGraphicsSoftwareRenderer::addTransform (t); }
    void saveState() override { ++group; LowLevelGraphicsSoftwareRenderer::saveState(); }
    void restoreState() override { ++group; LowLevelGraphicsSoftwareRenderer::restoreState(); }

    /** The drawn text as runs of characters on one line: a gap wider than a
        fifth of the font's height is a space, a wider one (or another
        line, or going back) ends the run. */
    std::set<juce::String> runs() const
    {
        std::set<juce::String> result;
        juce::String run;
        const Glyph* previous = nullptr;
        float previousEnd = 0.0f;
        for (const auto& g : glyphs)
        {
            const auto c = characterOf (g);
            const auto height = g.font.getHeight();
            const auto sameLine = previous != nullptr && previous->group == g.group
                                  && std::abs (previous->at.y - g.at.y) < 0.5f && g.at.x >= previous->at.x;
            const auto gap = g.at.x - previousEnd;
            if (! sameLine || gap > height * 1.2f)
            {
                addRun (result, run);
                run.clear();
            }
            else if (gap > height * 0.2f)
            {
                run << " ";
            }
            run << c;
            previous = &g;
            previousEnd = g.at.x + g.font.getStringWidthFloat (c);
        }
        addRun (result, run);
        return result;
    }

private:
    std::vector<Glyph> glyphs;
    int group = 0;

    static void addRun (std::set<juce::String>& runs, const juce::String& run)
    {
        if (run.trim().isNotEmpty())
            runs.insert (run.trim());
    }

    /** The character a glyph stands for in its font ("?" when none of the
        printable ASCII characters and the few others the editor uses). */
    static juce::String characterOf (const Glyph& g)
    {
        static std::map<juce::String, std::map<int, juce::String>> tables;
        auto typeface = g.font.getTypefacePtr();
        if (typeface == nullptr)
            return "?";
        const auto key = typeface->getName() + "/" + typeface->getStyle();
        auto& table = tables[key];
        if (table.empty())
        {
            juce::String candidates;
            for (juce::juce_wchar c = 33; c < 127; ++c)
                candidates << juce::String::charToString (c);
            candidates << juce::String (juce::CharPointer_UTF8 ("\xe2\x80\xa6\xe2\x80\x93\xe2\x80\x94\xc2\xb7\xc3\xb8\xc2\xb0\xe2\x99\xaf\xe2\x99\xad"));
            for (auto i = 0; i < candidates.length(); ++i)
            {
                const auto c = juce::String::charToString (candidates[i]);
                juce::Array<int> glyphNumbers;
                juce::Array<float> offsets;
                typeface->getGlyphPositions (c, glyphNumbers, offsets);
                if (glyphNumbers.size() == 1 && table.count (glyphNumbers[0]) == 0)
                    table[glyphNumbers[0]] = c;
            }
        }
        const auto found = table.find (g.glyph);
        return found != table.end() ? found->second : juce::String ("?");
    }
};

/** The texts the components of a tree hold: button texts, combo box and
    knob captions as their accessibility titles, and titles. */
void collectComponentTexts (juce::Component& c, std::set<juce::String>& texts)
{
    if (auto* button = dynamic_cast<juce::Button*> (&c))
        texts.insert (button->getButtonText().trim());
    if (auto* label = dynamic_cast<juce::Label*> (&c))
        texts.insert (label->getText().trim());
    texts.insert (c.getTitle().trim());
    texts.insert (c.getName().trim());
    for (auto* child : c.getChildren())
        collectComponentTexts (*child, texts);
}

void recordPainting (juce::Component& c, std::set<juce::String>& texts)
{
    if (c.getWidth() <= 0 || c.getHeight() <= 0)
        return;
    juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true);
    TextRecorder recorder (image);
    {
        juce::Graphics g (recorder);
        c.paintEntireComponent (g, true);
    }
    const auto runs = recorder.runs();
    texts.insert (runs.begin(), runs.end());
}

/** Paints each visible component on its own too: a component that paints
    its children into a cached image (the library drawer does) hides their
    text from the editor's own painting. */
void recordEachComponent (juce::Component& c, std::set<juce::String>& texts)
{
    for (auto* child : c.getChildren())
        if (child->isVisible())
        {
            recordPainting (*child, texts);
            recordEachComponent (*child, texts);
        }
}

void collectEditorTexts (VantorChordsEditor& editor, std::set<juce::String>& texts)
{
    recordPainting (editor, texts);
    recordEachComponent (editor, texts);
    collectComponentTexts (editor, texts);
}

/** Whether a caption is one of the texts, or stands in one as whole words
    ("BPM" in "120 BPM"). */
bool shows (const std::set<juce::String>& texts, const juce::String& caption)
{
    if (texts.count (caption) > 0)
        return true;
    for (const auto& text : texts)
    {
        const auto words = juce::StringArray::fromTokens (text, " ", "");
        const auto captionWords = juce::StringArray::fromTokens (caption, " ", "");
        for (auto i = 0; i + captionWords.size() <= words.size(); ++i)
        {
            auto all = true;
            for (auto j = 0; j < captionWords.size() && all; ++j)
                all = words[i + j] == captionWords[j];
            if (all)
                return true;
        }
    }
    return false;
}

/** Every caption the editor shows, in any of its scenes or as the
    Standalone's editor. */
const std::set<juce::String>& editorTexts()
{
    static const std::set<juce::String> texts = []
    {
        std::set<juce::String> all;
        for (const auto& scene : EditorScenes::all())
        {
            VantorChordsProcessor processor;
            auto editor = EditorScenes::build (processor, scene);
            collectEditorTexts (*editor, all);
        }

        // The Standalone app's editor, made as the app makes its processor.
        const auto wrapper = juce::PluginHostType::jucePlugInClientCurrentWrapperType;
        juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_Standalone;
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
        {
            VantorChordsProcessor processor;
            VantorChordsEditor editor (processor);
            SceneTools::runFrames (editor, 0.0, 1.0);
            collectEditorTexts (editor, all);
        }
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        juce::PluginHostType::jucePlugInClientCurrentWrapperType = wrapper;
        return all;
    }();
    return texts;
}

/** The captions a document names: bold text in capitals, e.g. **DRAG MIDI**. */
std::set<std::string> captionsNamedIn (const juce::String& documentPath)
{
    const auto file = juce::File (VANTOR_SOURCE_DIR).getChildFile (documentPath);
    const auto text = file.loadFileAsString().toStdString();
    std::set<std::string> captions;
    // A caption may be broken across lines; its words count.
    const std::regex bold (R"(\*\*([A-Z0-9][A-Z0-9\s&+/?'-]*)\*\*)");
    const std::regex whitespace (R"(\s+)");
    for (auto it = std::sregex_iterator (text.begin(), text.end(), bold); it != std::sregex_iterator(); ++it)
        captions.insert (std::regex_replace ((*it)[1].str(), whitespace, " "));
    return captions;
}

class GuideCaptions : public ::testing::TestWithParam<const char*>
{
};
} // namespace

TEST_P (GuideCaptions, EveryCaptionItNamesIsShownByTheEditor)
{
    const juce::String document = GetParam();
    ASSERT_TRUE (juce::File (VANTOR_SOURCE_DIR).getChildFile (document).existsAsFile()) << document;
    const auto captions = captionsNamedIn (document);
    ASSERT_FALSE (captions.empty()) << document << " names no control in bold capitals";

    const auto& texts = editorTexts();
    for (const auto& caption : captions)
        EXPECT_TRUE (shows (texts, juce::String (caption)))
            << document << " names the control \"" << caption << "\", which no scene of the editor shows";
}

INSTANTIATE_TEST_SUITE_P (Documents, GuideCaptions, ::testing::Values ("README.md", "docs/guide.md"),
                          [] (const ::testing::TestParamInfo<const char*>& document)
                          { return std::string (document.param).find ("README") == 0 ? "Readme" : "Guide"; });

// The recorder itself: painted captions come back as their words, a
// caption that is not drawn does not.
TEST (GuideCaptionsRecorder, ReadsThePaintedCaptionsOfTheEditor)
{
    VantorChordsProcessor processor;
    auto editor = EditorScenes::build (processor, EditorScenes::find ("strip-four-cards"));
    std::set<juce::String> texts;
    juce::Image image (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
    TextRecorder recorder (image);
    {
        juce::Graphics g (recorder);
        editor->paintEntireComponent (g, true);
    }
    const auto runs = recorder.runs();
    if (std::getenv ("VANTOR_DUMP_CAPTIONS") != nullptr)
        for (const auto& run : runs)
            std::cout << "[" << run << "]\n";
    for (const auto* painted : { "DRAG MIDI", "SHAPE", "CHORDS", "RHYTHM", "ARP", "VANTOR CHORDS", "Cmaj7" })
        EXPECT_TRUE (runs.count (painted) > 0) << painted;
    EXPECT_EQ (runs.count ("SOUND"), 0u) << "the plug-in's editor has no SOUND control";
}
