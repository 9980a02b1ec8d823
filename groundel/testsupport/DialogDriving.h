#pragma once

// Driving a dialog's controls as the user's clicks and choices reach its handlers, and pressing
// OK step by step on a dialog shown modally.

#include "GuiTestSupport.h"
#include "tvwin/core/PromptService.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <functional>
#include <string>
#include <vector>

namespace GroundelGuiTest
{

// A new choice in a drop-down list.
inline void ChooseIn(wxWindow* window, int position)
{
    auto* choice = wxDynamicCast(window, wxChoice);
    ASSERT_NE(choice, nullptr);
    choice->SetSelection(position);
    wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
    event.SetEventObject(choice);
    event.SetInt(position);
    choice->GetEventHandler()->ProcessEvent(event);
}

// A click on a check box.
inline void ToggleBox(wxWindow* window)
{
    auto* box = wxDynamicCast(window, wxCheckBox);
    ASSERT_NE(box, nullptr);
    box->SetValue(!box->GetValue());
    wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
    event.SetEventObject(box);
    event.SetInt(box->GetValue() ? 1 : 0);
    box->GetEventHandler()->ProcessEvent(event);
}

// A click on a radio button.
inline void ClickRadio(wxWindow* window)
{
    auto* radio = wxDynamicCast(window, wxRadioButton);
    ASSERT_NE(radio, nullptr);
    radio->SetValue(true);
    wxCommandEvent event(wxEVT_RADIOBUTTON, radio->GetId());
    event.SetEventObject(radio);
    radio->GetEventHandler()->ProcessEvent(event);
}

// A text left in an edit box (read when the dialog reads its boxes).
inline void TypeIn(wxWindow* window, const std::string& text)
{
    auto* edit = wxDynamicCast(window, wxTextCtrl);
    ASSERT_NE(edit, nullptr);
    edit->ChangeValue(wxString::FromUTF8(text));
}

// A text typed into an edit box: its change of text reaches the dialog's handlers.
inline void TypeLive(wxWindow* window, const std::string& text)
{
    auto* edit = wxDynamicCast(window, wxTextCtrl);
    ASSERT_NE(edit, nullptr);
    edit->SetValue(wxString::FromUTF8(text));
}

// Texts typed one after the other, each followed by the messages the typing brought.
struct STyped
{
    int id;
    const char* text;
    std::vector<std::string> messages;
};
inline void TypeInTurn(wxWindow& dialog, const std::vector<STyped>& typed, Tarvex::TvWin::CScriptedPrompts& prompts)
{
    for (const STyped& t : typed)
    {
        prompts.Clear();
        TypeLive(dialog.FindWindow(t.id), t.text);
        EXPECT_EQ(prompts.MessageTexts(), t.messages) << t.id << " \"" << t.text << "\"";
    }
}

// OK pressed once per step on a dialog shown modally: a step fills the boxes, then the
// messages OK brought and whether the dialog stayed open are checked. A dialog still open
// after the last step is cancelled.
template <class Dialog> struct COkSteps
{
    struct SStep
    {
        std::function<void(Dialog&)> fill;
        std::vector<std::string> messages;
        bool staysOpen;
    };
    std::vector<SStep> steps;

    void Run(Dialog& dialog, Tarvex::TvWin::CScriptedPrompts& prompts)
    {
        WhenDialogShown<Dialog>(
            [this, &prompts](Dialog& shown)
            {
                for (const SStep& s : steps)
                {
                    prompts.Clear();
                    s.fill(shown);
                    PressButton(shown, wxID_OK);
                    EXPECT_EQ(prompts.MessageTexts(), s.messages);
                    EXPECT_EQ(shown.IsModal(), s.staysOpen) << (s.messages.empty() ? "" : s.messages[0]);
                    if (!shown.IsModal())
                    {
                        return;
                    }
                }
                shown.EndModal(wxID_CANCEL);
            });
        EXPECT_EQ(dialog.ShowModal(), steps.empty() || steps.back().staysOpen ? wxID_CANCEL : wxID_OK);
    }
};

} // namespace GroundelGuiTest
