/*
 * Edits and describes one pass input. EditChannel builds a modal dialog of a source list, an image
 * picker, filter, wrap and flip controls, and greys out controls the chosen source does not use.
 * On OK it rebuilds the input from the controls. The Entry enum ties list positions to sources:
 * EntryOf maps an input to its entry and EditChannel maps the entry back. DescribeChannel builds
 * the same labels into a tooltip line.
 */
#include "app/ui/ChannelDialog.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/filepicker.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

namespace {

// The input list's entries, in order.
enum Entry { kNothing, kSlot0, kSlot1, kImage, kBufferA, kKeyboard = kBufferA + kBufferPassCount, kEntryCount };

// An Unsupported or None source both land on the Nothing entry; a buffer lands on kBufferA plus
// its index.
int EntryOf(const ChannelInput& input)
{
    switch (input.source) {
    case ChannelSource::Slot0: return kSlot0;
    case ChannelSource::Slot1: return kSlot1;
    case ChannelSource::ImageFile: return kImage;
    case ChannelSource::Buffer: return kBufferA + input.buffer;
    case ChannelSource::Keyboard: return kKeyboard;
    default: return kNothing;
    }
}

wxString EntryLabel(int entry)
{
    switch (entry) {
    case kNothing: return _("Nothing");
    case kSlot0: return _("Texture slot 0");
    case kSlot1: return _("Texture slot 1");
    case kImage: return _("Image file");
    case kKeyboard: return _("Keyboard");
    // Every entry from kBufferA up to kKeyboard is a buffer: kBufferA + 1 gives "Buffer B".
    default: return wxString::Format(_("Buffer %c"), wxChar('A' + entry - kBufferA));
    }
}

wxString FilterLabel(ChannelFilter filter)
{
    switch (filter) {
    case ChannelFilter::Nearest: return _("nearest");
    case ChannelFilter::Linear: return _("linear");
    case ChannelFilter::Mipmap: return _("mipmap");
    }
    // Reached only for a value outside the three filters: an empty label.
    return {};
}

wxString WrapLabel(ChannelWrap wrap)
{
    return wrap == ChannelWrap::Repeat ? _("repeat") : _("clamp");
}

}  // namespace

wxString DescribeChannel(int channel, const ChannelInput& input)
{
    // An unsupported input shows its own text instead of an entry label, and gets no filter, wrap
    // or flip, like None.
    wxString what = input.source == ChannelSource::Unsupported
                        ? wxString::Format(_("%s, not supported: reads nothing"), wxString::FromUTF8(input.unsupported))
                        : EntryLabel(EntryOf(input));
    if (input.source == ChannelSource::ImageFile)
        what += " " + wxString::FromUTF8(input.imagePath);
    if (input.source != ChannelSource::None && input.source != ChannelSource::Unsupported)
        what += ", " + FilterLabel(input.filter) + ", " + WrapLabel(input.wrap) + (input.flipY ? _(", flipped") : "");
    return wxString::Format("iChannel%d: ", channel) + what;
}

bool EditChannel(wxWindow* parent, PassKind pass, int channel, ChannelInput& input)
{
    wxDialog dialog(parent, wxID_ANY, wxString::Format(_("%s: iChannel%d"), wxString(PassName(pass)), channel),
                    wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE, "channelDialog");
    // Two columns: labels left, controls right; only the control column grows.
    auto* grid = new wxFlexGridSizer(2, wxSize(8, 6));
    grid->AddGrowableCol(1);

    wxArrayString entries;
    for (int entry = 0; entry < kEntryCount; ++entry)
        entries.Add(EntryLabel(entry));
    auto* source =
        new wxChoice(&dialog, wxID_ANY, wxDefaultPosition, wxDefaultSize, entries, 0, wxDefaultValidator, "input");
    // An unsupported input opens on Nothing, so OK without a change turns it into None.
    source->SetSelection(EntryOf(input));
    auto* file = new wxFilePickerCtrl(&dialog, wxID_ANY, wxString::FromUTF8(input.imagePath), _("Image for the input"),
                                      _("Images (*.png;*.jpg;*.jpeg;*.bmp)|*.png;*.jpg;*.jpeg;*.bmp;*.PNG;*.JPG|All "
                                        "files|*"),
                                      wxDefaultPosition, wxSize(320, -1), wxFLP_OPEN | wxFLP_FILE_MUST_EXIST,
                                      wxDefaultValidator, "file");
    wxArrayString filters, wraps;
    for (ChannelFilter f : {ChannelFilter::Nearest, ChannelFilter::Linear, ChannelFilter::Mipmap})
        filters.Add(FilterLabel(f));
    for (ChannelWrap w : {ChannelWrap::Clamp, ChannelWrap::Repeat})
        wraps.Add(WrapLabel(w));
    auto* filter =
        new wxChoice(&dialog, wxID_ANY, wxDefaultPosition, wxDefaultSize, filters, 0, wxDefaultValidator, "filter");
    // The list indices follow the order the labels were added (Nearest, Linear, Mipmap; Clamp,
    // Repeat). The casts here and on OK take the enums' values to run in that order.
    filter->SetSelection(static_cast<int>(input.filter));
    auto* wrap =
        new wxChoice(&dialog, wxID_ANY, wxDefaultPosition, wxDefaultSize, wraps, 0, wxDefaultValidator, "wrap");
    wrap->SetSelection(static_cast<int>(input.wrap));
    auto* flip = new wxCheckBox(&dialog, wxID_ANY, _("Flip vertically"), wxDefaultPosition, wxDefaultSize, 0,
                                wxDefaultValidator, "flip");
    flip->SetValue(input.flipY);

    const auto row = [&](const wxString& label, wxWindow* control) {
        grid->Add(new wxStaticText(&dialog, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
        grid->Add(control, 1, wxEXPAND);
    };
    row(_("Input"), source);
    row(_("Image"), file);
    row(_("Filter"), filter);
    row(_("Wrap"), wrap);
    // The spacer fills the label column, so the check box sits under the controls.
    grid->AddSpacer(0);
    grid->Add(flip);
    // The file picker counts only for an image. Filter, wrap and flip count for every source but
    // Nothing.
    const auto follow = [&] {
        file->Enable(source->GetSelection() == kImage);
        const bool reads = source->GetSelection() != kNothing;
        filter->Enable(reads);
        wrap->Enable(reads);
        flip->Enable(reads);
    };
    source->Bind(wxEVT_CHOICE, [&](wxCommandEvent&) { follow(); });
    // Run once now so the first view already matches the current selection.
    follow();

    auto* whole = new wxBoxSizer(wxVERTICAL);
    whole->Add(grid, 1, wxEXPAND | wxALL, 12);
    whole->Add(dialog.CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 12);
    dialog.SetSizerAndFit(whole);
    if (dialog.ShowModal() != wxID_OK)
        return false;

    // A fresh input: every field the chosen source does not set goes back to its default. Examples
    // are the path of a former image or the filter of a Nothing.
    ChannelInput chosen;
    const int entry = source->GetSelection();
    // Keyboard must be tested before the buffer range, since kKeyboard lies above kBufferA.
    chosen.source = entry == kSlot0      ? ChannelSource::Slot0
                    : entry == kSlot1    ? ChannelSource::Slot1
                    : entry == kImage    ? ChannelSource::ImageFile
                    : entry == kKeyboard ? ChannelSource::Keyboard
                    : entry >= kBufferA  ? ChannelSource::Buffer
                                         : ChannelSource::None;
    if (chosen.source == ChannelSource::Buffer)
        chosen.buffer = entry - kBufferA;
    if (chosen.source == ChannelSource::ImageFile) {
        chosen.imagePath = std::string(file->GetPath().utf8_str());
        // An image entry with no file chosen reads nothing.
        if (chosen.imagePath.empty())
            chosen.source = ChannelSource::None;
    }
    if (chosen.source != ChannelSource::None) {
        chosen.filter = static_cast<ChannelFilter>(filter->GetSelection());
        chosen.wrap = static_cast<ChannelWrap>(wrap->GetSelection());
        chosen.flipY = flip->GetValue();
    }
    // The whole input is replaced only here, after OK; Cancel returned above with input untouched.
    input = chosen;
    return true;
}
