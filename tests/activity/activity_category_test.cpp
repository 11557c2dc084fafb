/*
 * Checks with two tables how an application, its process and its window title become a category
 * and a playing flag, and how a local hour becomes a part of the day.
 */
#include "ui/companion/activity/activity_category.h"
#include "ui/companion/activity/day_part.h"

#include <gtest/gtest.h>

namespace tiko::ui {
namespace {

TEST(ActivityCategory, ApplicationsAndBrowserTitles) {
    // `playing` does not follow from the category alone: Slack stays "chat" and Notepad "other"
    // while their titles make them count as playing, and Spotify counts with no title at all.
    const struct {
        const char* app;
        const char* process;
        std::optional<std::string> title;
        const char* category;
        bool playing;
    } rows[] = {
        {"Visual Studio Code", "Code.exe", "main.cpp - tiko", "coding", false},
        {"Microsoft Edge", "msedge.exe", "YouTube - lofi beats", "media", true},
        {"Firefox", "firefox.exe", std::nullopt, "browser", false},
        {"Firefox", "firefox.exe", "tiko/pulls - GitHub", "coding", false},
        {"Google Chrome", "chrome.exe", "Notes - Google Docs", "writing", false},
        {"Google Chrome", "chrome.exe", "Weather", "browser", false},
        // Only a browser's title is read for its site.
        {"Slack", "slack.exe", "YouTube link", "chat", true},
        {"Microsoft Teams", "ms-teams.exe", std::nullopt, "chat", false},
        {"Windows Terminal", "WindowsTerminal.exe", std::nullopt, "terminal", false},
        {"Spotify", "Spotify.exe", std::nullopt, "media", true},
        {"Steam", "steam.exe", std::nullopt, "gaming", false},
        {"Notepad", "notepad.exe", "\u25B6 song.mp3", "other", true},
        {"Notepad", "notepad.exe", "Now Playing: song.mp3", "other", true},
        {"Notepad", "notepad.exe", "todo.txt", "other", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.app) + " / " + row.title.value_or("(no title)"));
        const ActivityCategory category = categorizeActivity(row.app, row.process, row.title);
        // The category found here also feeds the playing check below, so one wrong category can
        // fail both lines.
        EXPECT_EQ(categoryName(category), row.category);
        EXPECT_EQ(isMediaPlaying(category, row.app, row.title), row.playing);
    }
}

TEST(ActivityCategory, PartsOfTheDayByLocalHour) {
    // The rows sit on both sides of the borders at 5, 12, 17 and 22; late-night runs across
    // midnight, so 22, 0 and 4 share it.
    const std::pair<int, const char*> rows[] = {
        {4, "late-night"}, {5, "morning"},     {11, "morning"},
        {12, "afternoon"}, {16, "afternoon"},  {17, "evening"},
        {21, "evening"},   {22, "late-night"}, {0, "late-night"},
    };
    for (const auto& [hour, part] : rows) {
        EXPECT_EQ(dayPartName(dayPartAt(hour)), part) << hour;
    }
}

} // namespace
} // namespace tiko::ui
