// The chart tree's builder: order, levels, colour groups, and the entries gathered as "other".
#include "ChartTreeFixture.h"

#include <gtest/gtest.h>

namespace {

const TTestEntry kSite =
    Folder("/", {File("small.txt", 1), Folder("/www", {File("a", 30), File("b", 50)}),
                 File("backup.tar", 100), File("tiny", 0.5)});

std::vector<std::string> Labels(const TChartTree& Tree)
{
    std::vector<std::string> labels;
    for (const TChartNode& node : Tree.Nodes)
        labels.push_back(node.IsOther() ? "(other " + std::to_string(node.OtherCount) + ")"
                                        : node.Label);
    return labels;
}

} // namespace

TEST(ChartTree, LevelByLevelLargestFirstWithChildrenSideBySide)
{
    const TChartTree tree = TreeOf(kSite);
    EXPECT_EQ(Labels(tree),
              (std::vector<std::string>{"/", "backup.tar", "/www", "small.txt", "tiny", "b", "a"}));
    EXPECT_EQ(tree.Nodes[0].FirstChild, 1u);
    EXPECT_EQ(tree.Nodes[0].ChildCount, 4u);
    const TChartNode& www = tree.Nodes[2];
    EXPECT_TRUE(www.IsFolder);
    EXPECT_EQ(www.FirstChild, 5u);
    EXPECT_EQ(www.ChildCount, 2u);
    EXPECT_EQ(tree.Nodes[5].Parent, 2u);
    EXPECT_EQ(tree.Nodes[5].Depth, 2);
    // Colours follow the folder shown's entry a node lies in.
    EXPECT_EQ(tree.Nodes[1].Group, 0);
    EXPECT_EQ(www.Group, 1);
    EXPECT_EQ(tree.Nodes[5].Group, 1);
    EXPECT_EQ(tree.Nodes[6].Group, 1);
}

TEST(ChartTree, EntriesBelowTheLeastShareAreGatheredPerFolder)
{
    // 181.5 in all; at a share of 0.2 the least is 36.3: small.txt and tiny go into the
    // root's "other", "a" (30) into /www's own.
    const TChartTree tree = TreeOf(kSite, {0.2});
    EXPECT_EQ(Labels(tree),
              (std::vector<std::string>{"/", "backup.tar", "/www", "(other 2)", "b", "(other 1)"}));
    EXPECT_DOUBLE_EQ(tree.Nodes[3].Value, 1.5);
    EXPECT_EQ(tree.Nodes[3].Object, nullptr);
    EXPECT_EQ(tree.Nodes[3].Parent, 0u);
    EXPECT_DOUBLE_EQ(tree.Nodes[5].Value, 30);
    EXPECT_EQ(tree.Nodes[5].Group, 1) << "an other node takes its folder's colour";
}

TEST(ChartTree, ZeroSizedEntriesMakeNoOtherNodeAndTheDepthIsBounded)
{
    const TTestEntry root =
        Folder("/", {File("empty", 0), Folder("/a", {Folder("/b", {File("c", 5)})})});
    EXPECT_EQ(Labels(TreeOf(root)), (std::vector<std::string>{"/", "/a", "/b", "c"}));
    EXPECT_EQ(Labels(TreeOf(root, {0, 2})), (std::vector<std::string>{"/", "/a", "/b"}));
    EXPECT_TRUE(TreeOf(Folder("/", {})).Empty());
}
