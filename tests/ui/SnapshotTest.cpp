#include "tools/editor-layout/ImageComparison.h"
#include "tools/editor-snapshot/EditorScenes.h"
#include "ui/theme/Theme.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

// Fresh renders of the editor against the committed reference images.
//
// Two counts, each with its own limit:
//   - strong differences: pixels whose colour differs by more than 48 on
//     some channel from every pixel of the 3 x 3 neighbourhood at the same
//     place in the other image (checked both ways). A missing, moved or
//     recoloured element makes hundreds of these; font rasterisation
//     differences (hinting, a FreeType update) move glyph edges by less than
//     a pixel and make almost none.
//   - faint differences: the same with a threshold of 4. A flat area in a
//     wrong colour (surface instead of surface2, say) shows up here.
// To refresh the references after an intended change of the look, run
//   editor-snapshot tests/ui/reference
// and look at every image before committing it.
namespace
{
const juce::File referenceFolder = juce::File (VANTOR_SOURCE_DIR).getChildFile ("tests/ui/reference");
const juce::File outputFolder = juce::File (VANTOR_BINARY_DIR).getChildFile ("ui-snapshots");

struct Case
{
    const Scene* scene;
    float scale;
};

void PrintTo (const Case& c, std::ostream* os)
{
    *os << c.scene->name << " at " << c.scale << "x";
}

std::vector<Case> everySceneAtBothScales()
{
#if VANTOR_SNAPSHOTS_AT_1X_ONLY
    const std::vector<float> scales { 1.0f };
#else
    const std::vector<float> scales { 1.0f, 2.0f };
#endif
    std::vector<Case> cases;
    for (const auto& scene : EditorScenes::all())
        for (const auto scale : scales)
            if (scale == 1.0f || scene.alsoAt2x)
                cases.push_back ({ &scene, scale });
    return cases;
}

class EditorSnapshot : public ::testing::TestWithParam<Case>
{
};
} // namespace

TEST_P (EditorSnapshot, MatchesTheReferenceImage)
{
    const auto c = GetParam();
    const auto baseName = juce::String (c.scene->name) + (c.scale > 1.0f ? "@2x" : "");
    const auto referenceFile = referenceFolder.getChildFile (baseName + ".png");
    const auto actual = EditorScenes::render (*c.scene, c.scale);

    outputFolder.createDirectory();
    EditorScenes::writePng (actual, outputFolder.getChildFile (baseName + ".png"));

    ASSERT_TRUE (referenceFile.existsAsFile()) << referenceFile.getFullPathName();
    const auto expected = juce::ImageFileFormat::loadFrom (referenceFile);
    ASSERT_TRUE (expected.isValid());
    ASSERT_EQ (actual.getWidth(), juce::roundToInt (900 * c.scene->editorScale * c.scale));
    ASSERT_EQ (actual.getHeight(), juce::roundToInt (560 * c.scene->editorScale * c.scale));
    ASSERT_EQ (expected.getBounds(), actual.getBounds());

    const ImageComparison d (actual, expected);
    EXPECT_TRUE (d.withinTolerance (c.scale))
        << d.strongDifferences() << " strong and " << d.faintDifferences() << " faint differences; see "
        << outputFolder.getFullPathName();
    if (d.strongDifferences() > 0 || d.faintDifferences() > 0)
        EditorScenes::writePng (d.differenceMap(), outputFolder.getChildFile (baseName + "-diff.png"));
}

INSTANTIATE_TEST_SUITE_P (Scenes, EditorSnapshot, ::testing::ValuesIn (everySceneAtBothScales()),
                          [] (const ::testing::TestParamInfo<Case>& param)
                          {
                              auto name = juce::String (param.param.scene->name).replace ("-", "_");
                              return (name + (param.param.scale > 1.0f ? "_2x" : "_1x")).toStdString();
                          });

// The comparison itself must catch what it is meant to catch.
TEST (EditorSnapshotComparison, CatchesAMissingElementAMovedOneAndAWrongColour)
{
    const auto reference = EditorScenes::render ("editor-hint", 1.0f);
    const auto withoutHint = EditorScenes::render ("editor", 1.0f);
    EXPECT_GT (ImageComparison (withoutHint, reference).strongDifferences(), 40);

    auto moved = reference.createCopy();
    {
        juce::Graphics g (moved);
        g.drawImageAt (reference.getClippedImage ({ 490, 0, 410, 55 }), 493, 0);
    }
    EXPECT_GT (ImageComparison (moved, reference).strongDifferences(), 40);

    auto recoloured = reference.createCopy();
    {
        juce::Graphics g (recoloured);
        g.setColour (Theme::surface2);
        g.fillRect (0, 100, 900, 360); // the body in the button colour instead of the background
    }
    EXPECT_GT (ImageComparison (recoloured, reference).faintDifferences(), 900 * 560 / 400);

    const ImageComparison same (reference, reference);
    EXPECT_EQ (same.strongDifferences(), 0);
    EXPECT_EQ (same.faintDifferences(), 0);
    EXPECT_TRUE (same.withinTolerance (1.0f));
}
