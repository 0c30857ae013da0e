#pragma once

#include "editor/AboutInfo.h"

#include <vector>

namespace tarvo::editor
{
// The content of the about box, laid out for 960 x 420: the product's badge, name and tagline on
// the left; on the right the version and update rows, the CHECK FOR UPDATES, MANUAL and web-site
// keys, and a footer with credits, trademark lines and the maker's logo. The about plate draws
// the card's body and shadow behind it. Message thread only.
class AboutCard : public juce::Component
{
public:
    struct Row
    {
        juce::String label;
        juce::String value;
        bool highlight = false; // the value is drawn in the highlight colour
    };

    // A key of the card: a drawn rounded button, in the accent colour when it has one.
    class Key : public juce::Button
    {
    public:
        Key (const juce::String& caption, const juce::String& tooltip, const juce::Colour* accentColour);

        void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

        const juce::Colour* accent = nullptr;
    };

    explicit AboutCard (AboutInfo aboutInfo);

    // Reads the update status again and rebuilds the rows; the toolbar calls it when the update
    // checker reports while the card is shown.
    void refresh();

    void checkForUpdates();
    void openManual();
    void openWebSite();

    const std::vector<Row>& getRows() const { return rows; }
    Key& getCheckKey() { return checkKey; }
    Key& getManualKey() { return manualKey; }
    Key& getWebKey() { return webKey; }

    // Key widths come from the caption in this font, so tests measure with the same call.
    static juce::Font keyFont();

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    int rowsTop() const;
    void paintLeftPanel (juce::Graphics& g);
    void paintRows (juce::Graphics& g);
    void paintFooter (juce::Graphics& g);

    AboutInfo info;
    AboutUpdate update;
    bool checking = false;
    juce::String statusText;
    std::vector<Row> rows;
    Key checkKey;
    Key manualKey;
    Key webKey;

    JUCE_DECLARE_WEAK_REFERENCEABLE (AboutCard)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutCard)
};
} // namespace tarvo::editor
