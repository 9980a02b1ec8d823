// A long text that a box lets go of is freed by the releaser the program sets, away from the
// window's thread; a short one, or any text with no releaser set, is freed at once.

#include "tvwin/TvtTextBox.h"

#include <gtest/gtest.h>

#include <wx/frame.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
using Tarvex::CTvtLazyText;

// The toolkit is started by the program's one test environment (GraphPrintTest.cpp).

TEST(TvtLazyText, ALongTextIsFreedByTheReleaserAShortOneAtOnce)
{
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Lazy text");
    auto* box = new CTvtLazyText(frame);
    std::vector<std::function<void()>> jobs;
    CTvtLazyText::SetReleaser([&jobs](std::function<void()> job) { jobs.push_back(std::move(job)); });
    const std::string line(99, 'x');
    const auto fill = [&](int lines)
    {
        for (int i = 0; i < lines; ++i)
            box->Append(line + "\n", 0);
        box->Appended();
    };

    fill(100);
    box->Clear();
    EXPECT_TRUE(jobs.empty()) << "10 kB is freed where it is";
    EXPECT_TRUE(box->Lines().Empty());

    fill(60000); // 6 MB
    box->Clear();
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_TRUE(box->Lines().Empty());
    fill(3);
    EXPECT_EQ(box->Lines().Lines(), 4u) << "the box takes a new text at once";
    jobs.front()(); // frees the old lines; the box's new ones stay
    jobs.clear();
    EXPECT_EQ(box->Lines().Text().substr(0, 5), "xxxxx");

    CTvtLazyText::SetReleaser({});
    fill(60000);
    box->Clear();
    EXPECT_TRUE(jobs.empty());
    EXPECT_TRUE(box->Lines().Empty());
    frame->Destroy();
}

} // namespace
