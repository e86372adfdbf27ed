// Colours, fonts, pens, brushes and the canvas that draws with them on a device context.
#pragma once

#include "Classes.h"
#include "OwnedHandles.h"

#include <cstdint>
#include <functional>
#include <string>

namespace vcl {

// Red in the lowest byte, green next, blue third; a set top byte marks a system colour (its index in the low byte).
using TColor = int32_t;
constexpr TColor clSystemColor = static_cast<TColor>(0xFF000000);
constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clBtnFace = clSystemColor | COLOR_BTNFACE;
constexpr TColor clWindow = clSystemColor | COLOR_WINDOW;
constexpr TColor clWindowText = clSystemColor | COLOR_WINDOWTEXT;
constexpr TColor clBtnShadow = clSystemColor | COLOR_BTNSHADOW;
constexpr TColor clBtnHighlight = clSystemColor | COLOR_BTNHIGHLIGHT;
constexpr TColor clHighlight = clSystemColor | COLOR_HIGHLIGHT;

// The plain RGB value of a colour, system colours looked up.
COLORREF ColorToRGB(TColor color);

class TCanvas;

// What fonts, pens and brushes share: the canvas that has a tool's handle selected is told before the handle is freed
// and takes it out of its device context, since Windows refuses to delete an object that is selected.
class TGraphicsObject : public TObject {
protected:
    void BeforeHandleGoes() {
        if (FBeforeHandleGoes)
            FBeforeHandleGoes();
    }

private:
    friend class TCanvas;
    std::function<void()> FBeforeHandleGoes;
};

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

class TFont : public TGraphicsObject {
public:
    TFont();
    ~TFont() override;
    TFont(const TFont&) = delete;
    TFont& operator=(const TFont&) = delete;
    const char* ClassName() const override { return "TFont"; }

    const std::string& Name() const { return FName; }
    void SetName(const std::string& name);
    // Negative: character height in pixels; positive: cell height.
    int Height() const { return FHeight; }
    void SetHeight(int height);
    // Size in points at 96 pixels per inch.
    int Size() const;
    void SetSize(int points);
    TColor Color() const { return FColor; }
    void SetColor(TColor color);
    BYTE Charset() const { return FCharset; }
    void SetCharset(BYTE charset);
    unsigned Style() const { return FStyle; }
    void SetStyle(unsigned style);
    void Assign(const TFont& source);
    bool SameAs(const TFont& other) const;

    HFONT Handle();
    TNotifyEvent OnChange;

private:
    void Changed();
    std::string FName = "MS Sans Serif";
    int FHeight = -11;
    TColor FColor = clWindowText;
    BYTE FCharset = DEFAULT_CHARSET;
    unsigned FStyle = 0;
    TGdiObject<HFONT> FHandle;
};

enum class TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear };

class TPen : public TGraphicsObject {
public:
    const char* ClassName() const override { return "TPen"; }
    TColor Color = clBlack;
    TPenStyle Style = TPenStyle::psSolid;
    int Width = 1;
    HPEN Handle();

private:
    TGdiObject<HPEN> FHandle;
    TColor FMadeColor = clBlack;
    TPenStyle FMadeStyle = TPenStyle::psSolid;
    int FMadeWidth = 1;
};

enum class TBrushStyle { bsSolid, bsClear };

class TBrush : public TGraphicsObject {
public:
    const char* ClassName() const override { return "TBrush"; }
    TColor Color = clWhite;
    TBrushStyle Style = TBrushStyle::bsSolid;
    HBRUSH Handle();

private:
    TGdiObject<HBRUSH> FHandle;
    TColor FMadeColor = clWhite;
    TBrushStyle FMadeStyle = TBrushStyle::bsSolid;
};

class TGraphic;

// Draws on a device context that someone else owns (a paint pass, a bitmap). The pen, brush and font are
// selected into the context on every drawing call, so changes to them take effect at the next call; a tool whose
// handle is about to be replaced is first taken out, the context's own object put back.
class TCanvas : public TObject {
public:
    TCanvas();
    ~TCanvas() override;
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;
    const char* ClassName() const override { return "TCanvas"; }

    HDC Handle() const { return FHandle; }
    // Attaches a device context, or detaches with nullptr; the objects selected by the canvas are taken out first.
    void SetHandle(HDC dc);
    bool HandleAllocated() const { return FHandle != nullptr; }

    TPen Pen;
    TBrush Brush;
    TFont Font;

    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    // Outline with the pen, filled with the brush unless its style is clear; right and bottom are excluded.
    void Rectangle(int left, int top, int right, int bottom);
    void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    void Ellipse(int left, int top, int right, int bottom);
    void RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight);
    void FillRect(const TRect& r);
    void FrameRect(const TRect& r);
    void TextOut(int x, int y, const std::string& text);
    int TextWidth(const std::string& text);
    int TextHeight(const std::string& text);
    TColor GetPixel(int x, int y) const;
    void SetPixel(int x, int y, TColor color);
    // Draws a graphic at its own size, or scaled into a rectangle.
    void Draw(int x, int y, TGraphic* graphic);
    void StretchDraw(const TRect& dest, TGraphic* graphic);
    // Copies pixels from another canvas, scaling when the rectangles differ in size.
    void CopyRect(const TRect& dest, const TCanvas& source, const TRect& sourceRect);

private:
    void SelectPen();
    void SelectBrush();
    void SelectFont();
    void Deselect();
    void PutBack(HGDIOBJ& original);
    HDC FHandle = nullptr;
    HGDIOBJ FOldPen = nullptr;
    HGDIOBJ FOldBrush = nullptr;
    HGDIOBJ FOldFont = nullptr;
};

} // namespace vcl
