#pragma once

// The one hint object that UpdateAllViews carries: views switch on its number (1-33 the
// input module edited, 152 results deleted, 154 file opened, 155 renamed, 32847-32850 the
// analysis, 32857 background data...).

#include <wx/object.h>

namespace Tarvex::TvWin
{

class CHint : public wxObject
{
public:
    explicit CHint(long code, void* item = nullptr) : m_code(code), m_item(item) {}
    long Code() const { return m_code; }
    // The record or window the hint is about, where the sender names one.
    void* Item() const { return m_item; }

    // The number a view receives; 0 for an update without hint.
    static long CodeOf(const wxObject* hint)
    {
        const auto* ours = dynamic_cast<const CHint*>(hint);
        return ours ? ours->m_code : 0;
    }

private:
    long m_code;
    void* m_item;
};

} // namespace Tarvex::TvWin
