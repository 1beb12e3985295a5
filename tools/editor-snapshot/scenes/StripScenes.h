#pragma once

#include "library/Strip.h"
#include "tools/editor-snapshot/Scene.h"
#include "ui/strip/ChordEditorPanel.h"
#include "tools/editor-snapshot/scenes/PadScenes.h"

/** The chord strip. */
namespace StripSceneTools
{
using SceneTools::setParameter;
using SceneTools::slot;

/** Puts the slots on the strip as a person's edit would, and lets the
    editor catch up: the cards fade in and settle. */
inline void showStrip (VantorChordsProcessor& processor, VantorChordsEditor& editor, const std::vector<cb::StripSlot>& slots)
{
    processor.strip.slots.clear();
    for (const auto& s : slots)
        processor.strip.add (s);
    processor.stripChanged();
    editor.changeListenerCallback (&processor.changeBroadcaster);
    SceneTools::settle (editor);
}

/** Four chords of a C-major pop progression. */
inline std::vector<cb::StripSlot> fourChords()
{
    return { slot (0, cb::Quality::Major, "I"), slot (7, cb::Quality::Major, "V"), slot (9, cb::Quality::Minor, "vi"),
             slot (5, cb::Quality::Major, "IV") };
}

/** Sixteen one-bar cards: the progression four times over. */
inline std::vector<cb::StripSlot> sixteenChords()
{
    std::vector<cb::StripSlot> slots;
    for (int k = 0; k < 4; ++k)
        for (const auto& s : fourChords())
            slots.push_back (s);
    return slots;
}

/** A pad's drag payload, as the pad grid starts it. */
inline juce::var padDrag()
{
    auto* payload = new juce::DynamicObject();
    payload->setProperty ("padChord", true);
    return juce::var (payload);
}

inline void cMajor (VantorChordsProcessor& processor)
{
    setParameter (processor, "root", 0.0f);
    setParameter (processor, "scale", 0.0f);
}

/** Holds the mouse over a card: the hover amount the tick would reach. */
inline void hoverCard (ChordStrip& strip, int index)
{
    strip.gestures().restPointerOn (index, strip.cardRects (index).body.getCentre());
    strip.cards()[(size_t) index].hover.value = strip.cards()[(size_t) index].hover.target = 1.0f;
    strip.repaint();
}
/** A pad's drag payload with its chord and the name it shows. */
inline juce::var padDrag (int root, cb::Quality quality, const char* roman, const char* name)
{
    auto description = padDrag();
    auto* payload = description.getDynamicObject();
    payload->setProperty ("root", root);
    payload->setProperty ("quality", static_cast<int> (quality));
    payload->setProperty ("bass", -1);
    payload->setProperty ("roman", roman);
    payload->setProperty ("name", name);
    return description;
}

/** JUCE places a popup menu on a display, and a headless render has none:
    a stand-in screen while the menu opens, gone again before the render. */
inline void openCardMenu (ChordStrip& strip, int index)
{
    auto& displays = const_cast<juce::Displays&> (juce::Desktop::getInstance().getDisplays());
    const auto standIn = displays.getPrimaryDisplay() == nullptr;
    if (standIn)
    {
        juce::Displays::Display screen;
        screen.isMain = true;
        screen.totalArea = screen.userArea = { 0, 0, 1920, 1080 };
        displays.displays.add (screen);
    }
    strip.showCardMenu (index);
    if (standIn)
        displays.displays.clear();
}
} // namespace StripSceneTools

inline std::vector<Scene> stripScenes()
{
    using namespace StripSceneTools;
    return {
        // The empty strip is the plain "editor" scene: its hint shows at once.
        { "strip-four-cards",
          [] (VantorChordsProcessor& processor, VantorChordsEditor& editor)
          {
              cMajor (processor);
              showStrip (processor, editor, fourChords());
              editor.strip.setSelected (1);
              SceneTools::settle (editor);
              hoverCard (editor.strip, 2);
          } },
        { "keys-strip",
          [] (VantorChordsProcessor& processor, VantorChordsEditor& editor)
          {
              // The keyboard plays a full strip: every card, however narrow,
              // shows its key, and E3 is held, lighting the third card.
              cMajor (processor);
              SceneTools::applyParameters (processor, { { "keys", 2.0f } });
              showStrip (processor, editor, sixteenChords());
              PadSceneTools::holdKey (processor, 52);
              SceneTools::runFrames (editor, 2.0 + 1.0 / 60.0, 3.0);
          } },
        { "strip-full",
          [] (VantorChordsProcessor& processor, VantorChordsEditor& editor)
          {
              cMajor (processor);
              // Sixteen chords of mixed lengths: narrow half-bar cards beside two-bar ones.
              const std::vector<cb::StripSlot> slots {
                  slot (0, cb::Quality::Major, "I", 0.5),   slot (2, cb::Quality::Minor, "ii", 0.5),
                  slot (4, cb::Quality::Minor, "iii", 1.0), slot (5, cb::Quality::Major, "IV", 2.0),
                  slot (7, cb::Quality::Major, "V", 0.5),   slot (9, cb::Quality::Minor, "vi", 0.5),
                  slot (5, cb::Quality::Major, "IV", 1.0),  slot (7, cb::Quality::Major, "V", 1.0),
                  slot (0, cb::Quality::Major, "I", 0.5),   slot (9, cb::Quality::Minor, "vi", 0.5),
                  slot (2, cb::Quality::Minor, "ii", 0.5),  slot (7, cb::Quality::Major, "V", 0.5),
                  slot (0, cb::Quality::Major, "I", 0.5),   slot (4, cb::Quality::Minor, "iii", 0.5),
                  slot (5, cb::Quality::Major, "IV", 0.5),  slot (7, cb::Quality::Major, "V", 0.5),
              };
              showStrip (processor, editor, slots);
          } },
        { "strip-wide-and-override",
          [] (VantorChordsProcessor& processor, VantorChordsEditor& editor)
          {
              cMajor (processor);
              auto slots = std::vector<cb::StripSlot> { slot (9, cb::Quality::Minor, "vi", 2.0), slot (5, cb::Quality::Major, "IV", 0.5),
                                                        slot (0, cb::Quality::Major, "I", 1.0), slot (7, cb::Quality::Major, "V", 1.0) };
              slots[2].inversionOverride = 2;
              showStrip (processor, editor, slots);
          } },
        { "strip-top-line",
          [] (VantorChordsProcessor& processor, VantorChordsEditor& editor)
          {
              // A Vantor Pack progression with its melody, in its own scale.
              const auto& library = VantorChordsProcessor::library();
              for (const auto& entry : library.entries)
              {
                  if (entry.id != "vantor-001")
                      continue;
                  setParameter (processor, "scale", (float) static_cast<int> (entry.scale));
                  showStrip (processor, editor, cb::toStrip (entry).slots);
              }
          } },
        { "strip-playhead",
          [] (VantorChordsProcessor& processor, VantorChordsEditor& editor)
          {
              cMajor (processor);
              showStrip (processor, editor, fourChords());
              // Halfway through the second chord, as the audio thread would publish it.
              processor.engine.play();
              SceneTools::runWithAudio (processor, editor, 2.0, 5.0 - 1.0 / 60.0);
          } },
        { "strip-reorder",
          [] (VantorChordsProcessor& processor, VantorChordsEditor& editor)
          {
              cMajor (processor);
              showStrip (processor, editor, fourChords());
              // Card 0 lifted and carried between cards 1 and 2.
              auto& strip = editor.strip;
              strip.gestures().carry (0, 232.0f, 1);
              strip.cards()[0].lift.target = 1.0f;
              SceneTools::settle (editor);
          } },
        { "strip-reject",
          [] (VantorChordsProcessor& processor, VantorChordsEditor& editor)
          {
              cMajor (processor);
              showStrip (processor, editor, std::vector<cb::StripSlot> (16, slot (0, cb::Quality::Major, "I", 0.5)));
              // A pad dragged onto the full strip: the well's outline flashes.
              editor.strip.itemDragEnter ({ padDrag(), nullptr, { 300, 44 } });
              SceneTools::runFrames (editor, 2.0 + 1.0 / 60.0, 2.1);
          } },
        { "strip-full-notice",
          [] (VantorChordsProcessor& processor, VantorChordsEditor& editor)
          {
              cMajor (processor);
              showStrip (processor, editor, sixteenChords());
              // A pad held over the full strip after the flash: the notice stays.
              editor.strip.itemDragEnter ({ padDrag(), nullptr, { 300, 44 } });
              editor.strip.itemDragMove ({ padDrag(), nullptr, { 340, 44 } });
              SceneTools::runFrames (editor, 2.0 + 1.0 / 60.0, 3.0);
          } },
        { "strip-replace",
          [] (VantorChordsProcessor& processor, VantorChordsEditor& editor)
          {
              cMajor (processor);
              showStrip (processor, editor, fourChords());
              // A ii7 pad held over the middle of the third card: it will take its place.
              auto& strip = editor.strip;
              const auto card = strip.layout ({ 0, 1, 2, 3 })[2];
              const auto x = juce::roundToInt (card.x + card.w / 2.0f);
              strip.itemDragEnter ({ padDrag (2, cb::Quality::Minor7, "ii7", "Dm7"), nullptr, { x, 44 } });
              SceneTools::settle (editor);
          } },
        { "strip-card-menu",
          [] (VantorChordsProcessor& processor, VantorChordsEditor& editor)
          {
              cMajor (processor);
              auto slots = fourChords();
              slots[1].inversionOverride = 1;
              showStrip (processor, editor, slots);
              // The second card right-clicked: its length and inversion ticked.
              openCardMenu (editor.strip, 1);
              SceneTools::settle (editor);
          } },
        { "strip-chord-editor",
          [] (VantorChordsProcessor& processor, VantorChordsEditor& editor)
          {
              cMajor (processor);
              showStrip (processor, editor, fourChords());
              // The fourth card's chord changed to bVII7 over D.
              editor.strip.openChordEditor (3);
              auto* panel = editor.strip.chordEditorPanel();
              for (auto* choice : { panel->rootButton (10), panel->qualityButton (static_cast<int> (cb::Quality::Dominant7)),
                                    panel->bassButton (2) })
                  choice->onClick();
              // The audio callback runs, as in a host, so the choices' sound is heard.
              SceneTools::runWithAudio (processor, editor, 1.0 + 1.0 / 60.0, 2.0);
          } },
        { "strip-chord-editor-complexity",
          [] (VantorChordsProcessor& processor, VantorChordsEditor& editor)
          {
              cMajor (processor);
              showStrip (processor, editor, fourChords());
              // The fourth card is a pad's F triad, heard as Fmaj7 with COMPLEXITY at 1.
              editor.strip.openChordEditor (3);
              SceneTools::settle (editor);
          } },
        { "strip-full-remove",
          [] (VantorChordsProcessor& processor, VantorChordsEditor& editor)
          {
              cMajor (processor);
              // Narrow cards show their × too: a selected card and a hovered one.
              showStrip (processor, editor, sixteenChords());
              editor.strip.setSelected (5);
              SceneTools::settle (editor);
              hoverCard (editor.strip, 10);
          } },
    };
}
