#pragma once

#include <functional>
#include <string>

namespace Tarvex
{
namespace Util
{

enum NumFormat : int
{
    Engineering = 1, // significant figures, exponent a multiple of three outside 0.001 .. 1e6
    Decimal = 2,     // fixed decimal places
    Scientific = 3   // significant figures, one digit before the point, exponent always
};

// How a number becomes text. Texts are always made in the C locale (full stop as decimal
// point, no grouping), whatever locale the program runs in.
class CNumFormat
{
public:
    CNumFormat();
    // `digits` sets the significant figures of the engineering or scientific kind, or the
    // decimal places of the decimal kind, whichever `kind` names.
    CNumFormat(int kind, int digits, double zero, bool bForceDec);
    CNumFormat(const CNumFormat&) = default;
    CNumFormat& operator=(const CNumFormat&) = default;
    virtual ~CNumFormat();

    int Format() const { return m_kind; }
    void SetFormat(int kind) { m_kind = kind; }
    int EngSigFig() const { return m_engSigFig; }
    void SetEngSigFig(int n) { m_engSigFig = n; }
    int SciSigFig() const { return m_sciSigFig; }
    void SetSciSigFig(int n) { m_sciSigFig = n; }
    int DecDecPla() const { return m_decDecPla; }
    void SetDecDecPla(int n, bool bForceDec = false)
    {
        m_decDecPla = n;
        m_bForceDec = bForceDec;
    }
    // Magnitudes below Zero() are written as zero.
    double Zero() const { return m_zero; }
    void SetZero(double zero) { m_zero = zero; }
    // Forced decimals keep trailing zeros and the decimal point ("5.000", and "5." with no
    // places); otherwise trailing zeros and a bare point are dropped ("5").
    bool ForceDec() const { return m_bForceDec; }
    void SetForceDec(bool b) { m_bForceDec = b; }

    bool operator==(const CNumFormat& o) const = default;

private:
    int m_kind;
    int m_engSigFig;
    int m_sciSigFig;
    int m_decDecPla;
    double m_zero;
    bool m_bForceDec;
};

// A holder of a number format, as several callers pass formats around in one.
class CFormat
{
public:
    CFormat() = default;
    explicit CFormat(const CNumFormat& f) : m_numFormat(f) {}
    const CNumFormat& NumFormat() const { return m_numFormat; }
    CNumFormat& NumFormat() { return m_numFormat; }

private:
    CNumFormat m_numFormat;
};

} // namespace Util

// Default text of a number: up to 15 significant figures, shortest form ("0.1", "1234.5",
// "1e-07"); "NaN", "Infinity" and "-Infinity" for the non-finite values.
std::string StringFrom(double value);

// A number with `places` decimal places, trailing zeros kept ("5.000", "5" with none); a
// magnitude of 1e15 or more, whose fixed form would be a long run of digits the value does not
// hold, is written with an exponent instead ("1.000E+308"). The decimal format of CNumFormat
// follows the same rule.
std::string FixedText(double value, int places);

// The decimal point of every text made here.
char DecimalPoint();

// Decimal places a dialog's number box shows when nothing says otherwise: the preferences' own
// default.
inline constexpr int kDefaultDialogPlaces = 5;

// The text a dialog's number box shows for a value already in the user's unit: rounded to
// `places` decimal places, trailing zeros and a bare point dropped, never "-0". A converted value
// such as 10 m in feet would otherwise show every binary digit of the conversion. A dialog keeps
// the value itself for a box whose text is still this one, so the rounding never reaches the model.
std::string DialogNumberText(double value, int places);

// Where the dialogs' number boxes take their decimal places from: the application hands over
// the preferences' "Decimal places" so a change there reaches the next dialog. Without a source
// the boxes use kDefaultDialogPlaces.
void SetDialogPlacesSource(std::function<int()> source);
int DialogPlaces();
// The separator between the items of a list of numbers. Numbers are written with ".", so the
// list separator is "," (it is never the decimal point).
std::string ListSeparator();

// Significant figures of a number text: its digits less the leading zeros ("0.00120" has 3,
// "1200" 4); 0 for a text without a non-zero digit.
int NumSigFig(const std::string& text);
// Decimal places of a number text: the digits after the point, less the exponent
// ("1.25" has 2, "1.5e-07" 8, "1e+20" -20).
int NumDecPla(const std::string& text);

} // namespace Tarvex

namespace Helmid
{

std::string StringFrom(double value, const Tarvex::Util::CNumFormat& format);
std::string StringFrom(double value, const Tarvex::Util::CFormat& format);

} // namespace Helmid
