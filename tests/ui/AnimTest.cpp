/*
 * Checks the animation helpers by stepping them with chosen times, so no clock or window is
 * involved. Anim moves its value toward its target on each tick and returns whether there is
 * motion to show. AnimUtil::tickProperty steps an Anim and stores the value in a component's
 * property, and FadeText uses one to mix an old text with a new one.
 */
#include "ui/anim/Anim.h"
#include "ui/anim/AnimUtil.h"
#include "ui/anim/FadeText.h"
#include "ui/theme/LnfProps.h"

#include <gtest/gtest.h>

#include <cmath>

TEST (Anim, EasesWithA012SecondTimeConstant)
{
    cb::Anim a { 0.0f, 1.0f };
    EXPECT_TRUE (a.tick (0.12f));
    // After one time constant 1/e of the way is left, so the value is about 0.632.
    EXPECT_NEAR (a.value, 1.0f - std::exp (-1.0f), 1.0e-6f);

    // The frame rate does not change the curve.
    cb::Anim b { 0.0f, 1.0f };
    for (int i = 0; i < 12; ++i)
        b.tick (0.01f);
    EXPECT_NEAR (b.value, a.value, 1.0e-5f);
}

TEST (Anim, ZeroStepDoesNotMoveButStillReportsMotion)
{
    cb::Anim a { 0.0f, 1.0f };
    EXPECT_TRUE (a.tick (0.0f));
    EXPECT_EQ (a.value, 0.0f);
    // A negative step counts as zero and does not move the value backwards.
    EXPECT_TRUE (a.tick (-1.0f));
    EXPECT_EQ (a.value, 0.0f);
}

TEST (Anim, SettlesExactlyAndReportsTheSettlingFrameOnly)
{
    cb::Anim a { 0.0f, 1.0f };
    auto frames = 0;
    while (a.tick (1.0f / 60.0f))
        ++frames;
    EXPECT_EQ (a.value, 1.0f);
    // The distance falls to 0.001 after ln(1000) = 6.9 time constants, and 6.9 * 0.12 s is about
    // 0.83 s.
    EXPECT_NEAR (frames / 60.0, 0.83, 0.03); // within 0.001 after about 0.83 s
    EXPECT_FALSE (a.tick (1.0f / 60.0f));

    // A target set back to the value within one frame asks for nothing.
    cb::Anim b { 0.5f, 0.5f };
    b.target = 0.8f;
    b.target = 0.5f;
    EXPECT_FALSE (b.tick (1.0f / 60.0f));
    EXPECT_EQ (b.value, 0.5f);

    // Within 0.001 of the target it snaps and reports the change once.
    cb::Anim c { 0.9995f, 1.0f };
    // The distance of 0.0005 is already below the limit, so even a step of zero settles it.
    EXPECT_TRUE (c.tick (0.0f));
    EXPECT_EQ (c.value, 1.0f);
}

TEST (AnimUtilTickProperty, WritesOnlyWhenTheValueChanges)
{
    juce::Component c;
    cb::Anim settled { 0.0f, 0.0f };
    // The animation is at rest, but the property does not exist yet, so the first call writes it
    // and reports a change.
    EXPECT_TRUE (AnimUtil::tickProperty (c, settled, LnfProps::hover, 1.0f / 60.0f));
    EXPECT_TRUE (c.getProperties().contains (LnfProps::hover));
    EXPECT_FALSE (AnimUtil::tickProperty (c, settled, LnfProps::hover, 1.0f / 60.0f));

    cb::Anim moving { 0.0f, 1.0f };
    auto frames = 0;
    while (AnimUtil::tickProperty (c, moving, LnfProps::hover, 1.0f / 60.0f))
    {
        // A float survives the trip through double unchanged, so exact comparison is right here.
        EXPECT_EQ ((float) (double) c.getProperties()[LnfProps::hover], moving.value);
        ++frames;
    }
    EXPECT_GT (frames, 40);
    EXPECT_EQ ((double) c.getProperties()[LnfProps::hover], 1.0);
    EXPECT_FALSE (AnimUtil::tickProperty (c, moving, LnfProps::hover, 0.0f));

    // Someone else changing the property gets it rewritten.
    c.getProperties().set (LnfProps::hover, 0.25);
    // The value is compared with what the property holds now, so the 0.25 is replaced although the
    // animation is at rest.
    EXPECT_TRUE (AnimUtil::tickProperty (c, moving, LnfProps::hover, 0.0f));
    EXPECT_EQ ((double) c.getProperties()[LnfProps::hover], 1.0);
}

TEST (FadeTextSet, FirstAndInstantSetsShowTheTextAtOnce)
{
    FadeText t;
    // Asks for a fade, but there is no earlier text to fade from. A mix of 1 shows only the new
    // text.
    t.set ("C", true);
    EXPECT_TRUE (t.initialised);
    EXPECT_EQ (t.from, "C");
    EXPECT_EQ (t.to, "C");
    EXPECT_EQ (t.mix.value, 1.0f);
    EXPECT_EQ (t.mix.target, 1.0f);

    t.set ("D", false);
    EXPECT_EQ (t.from, "D");
    EXPECT_EQ (t.to, "D");
    EXPECT_EQ (t.mix.value, 1.0f);
}

TEST (FadeTextSet, CrossFadesFromWhicheverTextIsMoreVisible)
{
    FadeText t;
    t.set ("A", false);
    t.set ("B", true);
    EXPECT_EQ (t.from, "A");
    EXPECT_EQ (t.to, "B");
    EXPECT_EQ (t.mix.value, 0.0f);
    EXPECT_EQ (t.mix.target, 1.0f);

    // The same text again leaves the fade alone.
    t.mix.value = 0.4f;
    t.set ("B", true);
    EXPECT_EQ (t.mix.value, 0.4f);
    EXPECT_EQ (t.from, "A");

    struct Case
    {
        float mix;
        const char* expectedFrom;
    };
    // At 0.3 the text A still has 70 percent of the mix and stays the start of the next fade; at
    // 0.7 it is B. The mix then starts again from 0.
    for (const auto c : { Case { 0.3f, "A" }, Case { 0.7f, "B" } })
    {
        FadeText u;
        u.set ("A", false);
        u.set ("B", true);
        u.mix.value = c.mix;
        u.set ("C", true);
        EXPECT_EQ (u.from, c.expectedFrom) << c.mix;
        EXPECT_EQ (u.to, "C");
        EXPECT_EQ (u.mix.value, 0.0f);
        EXPECT_EQ (u.mix.target, 1.0f);
    }
}
