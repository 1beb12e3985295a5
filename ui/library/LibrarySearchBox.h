/*
 * Declares a text editor that paints its own field and frame, with two animated amounts, for
 * keyboard focus and mouse hover, that its tick advances and its painting reads.
 */
#pragma once

#include "ui/anim/Anim.h"
#include "ui/anim/Animated.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The single-line search field with its magnifier and animated frame. */
class LibrarySearchBox : public juce::TextEditor,
                         public Animated
{
public:
    LibrarySearchBox();

    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    bool tickAnimations (float dt) override;

    cb::Anim focus;
    cb::Anim hover;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LibrarySearchBox)
};
