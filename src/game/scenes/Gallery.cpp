/*
 * Build creates the canvas, puts the gallery component on it, lets three helpers fill the header,
 * the picture grid and the widget panel, and then shows the first page. The grid has a fixed set
 * of cells that are reused: ShowPage writes the pictures and names of the wanted page into them
 * and hides those left over. The header's arrows turn pages through NextPage and PrevPage,
 * wrapping at both ends. The widget panel takes no part in paging; its handlers tie a button, a
 * slider, a toggle and a name field to labels and pictures.
 */
#include "game/scenes/Gallery.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/art/ArtKit.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiFactory.h"

namespace nuxa {
namespace {

constexpr Color kInk = Color::Hex(0xFFFFFF);
constexpr Color kSoftInk = Color::Hex(0xC8CCF6);
constexpr Color kGold = Color::Hex(0xFFD45C);

Text& Label(const std::string& name, GameObject* parent, const std::string& text, float size, Color color,
            TextAnchor alignment = TextAnchor::MiddleLeft) {
    Text& label = UiFactory::CreateText(name, parent, text, size);
    label.color = color;
    label.alignment = alignment;
    return label;
}

void BuildHeader(Gallery& gallery, GameObject* root) {
    RectTransform& header = UiFactory::Element("Header", root);
    // The anchors span the parent's top edge, so a width of 0 in sizeDelta means the full width
    // and 230 is the height.
    header.anchorMin = {0, 1};
    header.anchorMax = {1, 1};
    header.pivot = {0.5f, 1};
    header.sizeDelta = {0, 230};

    Button& prev = UiFactory::CreateIconButton("PrevPage", &header.gameObject(), "Icon/Back");
    prev.GetComponent<RectTransform>()->Pin({0, 0.5f}, {140, 140}, {40, -6});
    // The handlers keep a Ref and test it, so a press does nothing once the gallery is gone.
    Ref<Gallery> self = &gallery;
    prev.onClick += [self] {
        if (self) self->PrevPage();
    };
    Button& next = UiFactory::CreateIconButton("NextPage", &header.gameObject(), "Icon/Next");
    // Mirrors the other arrow: it is pinned to the right edge, so the offset of 40 becomes
    // negative to point inwards.
    next.GetComponent<RectTransform>()->Pin({1, 0.5f}, {140, 140}, {-40, -6});
    next.onClick += [self] {
        if (self) self->NextPage();
    };

    Text& title =
        Label("Title", &header.gameObject(), "Art Gallery", 80, Color::white(), TextAnchor::MiddleCenter);
    RectTransform::Of(title).PlaceTopLeft(200, 36, 680, 100);
    title.shadow = true;
    title.shadowOffset = {0, -5};
    Text& page = Label("GalleryPage", &header.gameObject(), "", 34, kGold, TextAnchor::MiddleCenter);
    RectTransform::Of(page).PlaceTopLeft(200, 136, 680, 56);
    page.shadow = true;
    // ShowPage writes the page numbers through this reference, so the header must be built before
    // the first page is shown.
    gallery.pageLabel = &page;
}

void BuildPictures(Gallery& gallery, GameObject* root) {
    Image& panel = UiFactory::CreateImage("PicturePanel", root, "PanelDark");
    // The margins run left, bottom, right, top. The widget panel ends 868 above the bottom edge
    // (28 + 840) and the header is 230 high, so 880 and 236 keep this panel clear of both.
    RectTransform::Of(panel).StretchWithMargins(28, 880, 28, 236);

    ScrollRect& scroll = UiFactory::CreateScrollView("PictureScroll", &panel.gameObject());
    RectTransform::Of(scroll).StretchWithMargins(18, 22, 18, 22);
    gallery.scroll = &scroll;
    GameObject& content = scroll.content->gameObject();
    auto& grid = content.AddComponent<GridLayoutGroup>();
    // Four cells and three gaps need a width of 4 * 236 + 3 * 10 = 974.
    grid.columns = 4;
    grid.cellSize = {236, 262};
    grid.spacing = {10, 12};
    grid.padding.top = 10;
    grid.padding.bottom = 10;
    // The content grows with its rows, which gives the scroll view something to scroll.
    grid.fitHeightToContent = true;

    // The cells are made once and stay for every page. An image and its label are added in the
    // same pass, so one index means the same cell in both lists, and ShowPage relies on that.
    for (int i = 0; i < Gallery::kPerPage; ++i) {
        Image& cell =
            UiFactory::CreateImage("Cell" + std::to_string(i), &content, "", Color::white().WithAlpha(0.07f));
        // Cells leave the drags to the scroll view.
        cell.raycastTarget = false;
        Image& picture = UiFactory::CreateImage("Picture", &cell.gameObject(), "");
        picture.preserveAspect = true;
        picture.raycastTarget = false;
        RectTransform::Of(picture).StretchWithMargins(14, 64, 14, 12);
        Text& name = Label("Name", &cell.gameObject(), "", 24, Color::white().WithAlpha(0.9f),
                           TextAnchor::MiddleCenter);
        // Long picture names shrink from 24 to no less than 14 to stay on their strip.
        name.bestFit = true;
        name.maxSize = 24;
        name.minSize = 14;
        // Of the cell's 262 units the bottom margin takes 6 and the top one 202, which leaves a
        // strip 54 high for the name, ending at 60. The picture starts above it at 64.
        RectTransform::Of(name).StretchWithMargins(4, 6, 4, 262 - 60);
        gallery.cellImages.emplace_back(picture);
        gallery.cellLabels.emplace_back(name);
    }
}

void BuildWidgets(Gallery& gallery, GameObject* root) {
    Image& panel = UiFactory::CreateImage("WidgetPanel", root, "Panel");
    RectTransform& prt = RectTransform::Of(panel);
    prt.anchorMin = {0, 0};
    prt.anchorMax = {1, 0};
    prt.pivot = {0.5f, 0};
    // The panel spans the parent's width less 56, that is 28 on each side, and has a fixed height
    // of 840.
    prt.sizeDelta = {-56, 840};
    prt.anchoredPosition = {0, 28};
    GameObject* p = &panel.gameObject();

    Text& heading = Label("WidgetsTitle", p, "Widgets", 40, kGold);
    heading.shadow = true;
    RectTransform::Of(heading).PlaceTopLeft(48, 26, 400, 56);

    // Buttons: one that answers, icon buttons, and a disabled one.
    Button& button = UiFactory::CreateButton("GalleryButton", p, "Click me", "Button", {360, 140});
    RectTransform::Of(button).PlaceTopLeft(44, 92, 360, 140);
    Text& clicked = Label("GalleryLabel", p, "Clicked 0", 44, kInk);
    RectTransform::Of(clicked).PlaceTopLeft(430, 100, 300, 110);
    gallery.clickLabel = &clicked;
    Ref<Gallery> self = &gallery;
    // The count is kept in the gallery, so the handler needs only the one reference to reach both
    // number and label.
    button.onClick += [self] {
        if (!self) return;
        ++self->clicks;
        if (self->clickLabel) self->clickLabel->text = "Clicked " + std::to_string(self->clicks);
    };
    Button& off = UiFactory::CreateButton("DisabledButton", p, "Disabled", "ButtonRed", {250, 120});
    RectTransform::Of(off).PlaceTopLeft(740, 102, 250, 120);
    off.interactable = false;

    const char* icons[] = {"Pause", "Play", "Home", "Retry", "Settings", "Trophy", "Video"};
    // Runs parallel to the icon names: the loop reads both lists with one index up to 7, so a new
    // icon needs an entry in each and a higher bound.
    const char* faces[] = {"ButtonRound", "ButtonRound", "ButtonRound", "ButtonRound",
                           "ButtonRound", "ButtonRound", "ButtonRound"};
    for (int i = 0; i < 7; ++i) {
        Button& b = UiFactory::CreateIconButton(std::string("Icon") + icons[i] + "Button", p,
                                                std::string("Icon/") + icons[i], faces[i], {118, 118});
        // A step of 138 leaves 20 between icons 118 wide. The seventh starts at 872 and ends at
        // 990, in line with the disabled button above.
        RectTransform::Of(b).PlaceTopLeft(44 + i * 138.0f, 254, 118, 118);
    }

    // Slider driving a bar and a ring.
    Text& volume = Label("VolumeLabel", p, "Volume", 36, kSoftInk);
    RectTransform::Of(volume).PlaceTopLeft(48, 400, 170, 70);
    Slider& slider = UiFactory::CreateSlider("GallerySlider", p, {560, 64});
    RectTransform::Of(slider).PlaceTopLeft(220, 403, 560, 64);
    slider.maxValue = 100;
    slider.wholeNumbers = true;
    Text& value = Label("GallerySliderValue", p, "", 36, kInk, TextAnchor::MiddleCenter);
    RectTransform::Of(value).PlaceTopLeft(790, 400, 90, 70);

    Image& track = UiFactory::CreateImage("FillTrack", p, "SliderTrack");
    RectTransform::Of(track).PlaceTopLeft(220, 492, 560, 44);
    Image& bar = UiFactory::CreateImage("GalleryFill", &track.gameObject(), "SliderFill");
    RectTransform::Of(bar).StretchWithMargins(8, 8, 8, 8);
    bar.fillMethod = Image::FillMethod::Horizontal;
    Text& fillName = Label("FillLabel", p, "Fill", 36, kSoftInk);
    RectTransform::Of(fillName).PlaceTopLeft(48, 480, 170, 70);
    Image& ringBack =
        UiFactory::CreateImage("RadialBack", p, "Icon/StarEmpty", Color::white().WithAlpha(0.5f));
    ringBack.preserveAspect = true;
    RectTransform::Of(ringBack).PlaceTopLeft(866, 398, 136, 136);
    // The filled star lies over the empty one at the same size, so the part the radial fill leaves
    // out shows the empty star.
    Image& ring = UiFactory::CreateImage("GalleryRadial", &ringBack.gameObject(), "Icon/StarFilled");
    ring.preserveAspect = true;
    ring.fillMethod = Image::FillMethod::Radial360;
    RectTransform::Of(ring).Stretch();
    // The handler holds the three widgets by Ref and does not go through the gallery.
    Ref<Text> valueRef = &value;
    Ref<Image> barRef = &bar, ringRef = &ring;
    slider.onValueChanged += [valueRef, barRef, ringRef](float v) {
        if (valueRef) valueRef->text = std::to_string(static_cast<int>(v));
        // Divides by the slider's maximum of 100 to get a fill from 0 to 1; a different maxValue
        // needs a different divisor here and in the next line.
        if (barRef) barRef->fillAmount = v / 100;
        if (ringRef) ringRef->fillAmount = v / 100;
    };
    // Comes after the range is set and the handler is added, so the change can reach the label as
    // 65 and both fills as 0.65.
    slider.SetValue(65);

    // Toggle with a live icon, and the name field.
    Toggle& toggle = UiFactory::CreateToggle("GalleryToggle", p, "", {150, 84});
    RectTransform::Of(toggle).PlaceTopLeft(48, 586, 150, 84);
    Image& sound = UiFactory::CreateImage("SoundIcon", p, "Icon/Sound", kInk);
    sound.preserveAspect = true;
    sound.raycastTarget = false;
    RectTransform::Of(sound).PlaceTopLeft(212, 592, 72, 72);
    Ref<Image> soundRef = &sound;
    toggle.onValueChanged += [soundRef](bool on) {
        if (soundRef) soundRef->SetSprite(on ? "Icon/Sound" : "Icon/SoundOff");
    };
    // Also set after its handler is added, so the icon can follow the starting state.
    toggle.SetIsOn(true);

    InputField& field = UiFactory::CreateInputField("GalleryInput", p, "Your name", {600, 110});
    RectTransform::Of(field).PlaceTopLeft(320, 572, 600, 110);
    field.characterLimit = 14;

    Text& block =
        Label("GalleryText", p,
              "Every picture here is drawn by code at start-up. Drag the grid to scroll, use the arrows to "
              "turn the page, and type a name, then press Return.",
              28, kSoftInk, TextAnchor::UpperLeft);
    RectTransform::Of(block).PlaceTopLeft(48, 708, 944, 110);
    Ref<Text> blockRef = &block;
    field.onEndEdit += [blockRef](const std::string& name) {
        // Leaving the field without a name keeps the text that is there.
        if (blockRef && !name.empty())
            blockRef->text = "Hello, " + name + "! Every widget on this panel answers to touch.";
    };
}

}  // namespace

void Gallery::Build(Scene& scene) {
    (void)scene;
    Canvas& canvas = UiFactory::CreateCanvas("GalleryCanvas");
    GameObject* root = &canvas.gameObject();
    Image& background = UiFactory::CreateImage("Background", root, "Background/4");
    RectTransform::Of(background).Stretch();
    // Background and vignette cover the whole canvas and are only decoration, so neither takes
    // presses.
    background.raycastTarget = false;
    Image& vignette = UiFactory::CreateImage("Vignette", root, "Vignette", Color::white().WithAlpha(0.7f));
    RectTransform::Of(vignette).Stretch();
    vignette.raycastTarget = false;

    Gallery& gallery = root->AddComponent<Gallery>();
    // The list has to be filled before ShowPage, which works out the number of pages from it.
    gallery.pictures = art::Names();
    BuildHeader(gallery, root);
    BuildPictures(gallery, root);
    BuildWidgets(gallery, root);
    // Comes last, because it writes into the cells, the page label and the scroll view that the
    // helpers have registered.
    gallery.ShowPage(0);
}

// Rounds up, so one picture more than a full page makes a second page. An empty list still counts
// as one page, which keeps the remainder in ShowPage from dividing by zero.
int Gallery::PageCount() const {
    return std::max(1, static_cast<int>((pictures.size() + kPerPage - 1) / kPerPage));
}

void Gallery::ShowPage(int newPage) {
    const int pages = PageCount();
    // Wraps in both directions. With 3 pages, 3 becomes 0; for -1 the remainder is -1, adding 3
    // gives 2, the last page. The second remainder brings values that were not negative back into
    // range.
    currentPage = ((newPage % pages) + pages) % pages;
    const size_t first = static_cast<size_t>(currentPage) * kPerPage;
    for (size_t i = 0; i < cellImages.size(); ++i) {
        Image* image = cellImages[i].Get();
        Text* label = i < cellLabels.size() ? cellLabels[i].Get() : nullptr;
        // Without both its image and its label a cell is left as it is.
        if (!image || !label) continue;
        const size_t index = first + i;
        Transform* parent = image->transform().parent();
        // The picture's parent is the whole cell, so name and frame go with it; without a parent
        // only the picture itself is switched.
        GameObject& cell = parent ? parent->gameObject() : image->gameObject();
        // Set before the early exit below, so cells past the end of the list are hidden, and set
        // for the others too, so they return after a short last page.
        cell.SetActive(index < pictures.size());
        if (index >= pictures.size()) continue;
        image->SetSprite(pictures[index]);
        label->text = pictures[index];
    }
    // The index just past the page's last picture, cut to the list's size. Counted from 1 it is
    // the number of that last picture, so only the first index gets 1 added in the label.
    const size_t last = std::min(pictures.size(), first + kPerPage);
    if (Text* p = pageLabel.Get()) {
        p->text = "Page " + std::to_string(currentPage + 1) + " of " + std::to_string(pages) +
                  "  \xC2\xB7  pictures " + std::to_string(first + 1) + "\xE2\x80\x93" +
                  std::to_string(last) + " of " + std::to_string(pictures.size());
    }
    // Position 1 is the top, so a new page does not open where the former one was scrolled to.
    if (ScrollRect* s = scroll.Get()) s->SetVerticalNormalizedPosition(1);
}

void Gallery::NextPage() {
    ShowPage(currentPage + 1);
}
void Gallery::PrevPage() {
    ShowPage(currentPage - 1);
}

}  // namespace nuxa
