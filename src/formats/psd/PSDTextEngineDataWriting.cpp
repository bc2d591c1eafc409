/*
 * Turns one text content into the bytes of its engine data. A small line writer collects keys and
 * values in order and tracks the depth, while the helpers below emit whole dictionaries into it;
 * the caller has to pair each opening with the matching close, since the writer only counts tabs.
 * The same two helpers fill both the runs and the default sheets, so a setting changed in one
 * place changes in both. Strings and numbers go through the two public value functions, which hold
 * the escaping and the number format.
 */
#include "formats/psd/PSDTextEngineData.h"

#include <algorithm>
#include <charconv>
#include <cmath>

// The writing half of text engine data: the dictionaries of one text
// content, laid out as files written elsewhere carry them (one key a line,
// a dictionary's "<<" on the line after its key, an array's "[" on its
// key's line, nested values indented by tabs), so that every reader of the
// format finds the document resources it looks up.
namespace nilt::ImageEditorPSDCodec {

namespace {

// The auto leading factor of the paragraph sheets written: the format's
// default, line distance = 1.2 × font size.
constexpr double autoLeadingFactor = 1.2;

QByteArray boolValue(bool value) { return value ? QByteArrayLiteral("true") : QByteArrayLiteral("false"); }

// The stored numbering puts right before centre: right is 1 and centre is 2.
int justification(ImageEditorTextAlignment alignment)
{
    switch (alignment) {
    case ImageEditorTextAlignment::left:
        return 0;
    case ImageEditorTextAlignment::right:
        return 1;
    case ImageEditorTextAlignment::center:
        return 2;
    case ImageEditorTextAlignment::justified:
        return 3;
    }
    // Reached only by a value outside the enumerators, which is written as left.
    return 0;
}

// The finite test comes first because std::clamp hands NaN back unchanged. Infinity gives 0 as
// well, not 1.
double unit(double value) { return std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0; }

QByteArray integer(qint64 value) { return QByteArray::number(value); }

// The elements are written with decimals: {1, 0, 1} gives "[ 1.0 0.0 1.0 ]". An array of whole
// numbers, such as the run lengths, has to be built with integer() instead.
QByteArray numbers(std::initializer_list<double> values)
{
    QByteArray out("[");
    for (const double value : values)
        out += " " + engineDataNumberValue(value);
    return out + " ]";
}

// The dictionary stays on one line so that it can be passed as a plain value. Opaque red gives "<<
// /Type 1 /Values [ 1.0 1.0 0.0 0.0 ] >>".
QByteArray colorValue(double alpha, double red, double green, double blue)
{
    // Colours in engine data are [A, R, G, B].
    return "<< /Type 1 /Values " + numbers({unit(alpha), unit(red), unit(green), unit(blue)}) + " >>";
}

// Dictionaries a key a line, indented by their depth.
class Writer {
public:
    // The value is inserted as it is, so a string must already be in its escaped form.
    void value(QByteArrayView key, const QByteArray& value) { line(key.toByteArray() + " " + value); }
    void open(QByteArrayView key)
    {
        line(key.toByteArray());
        open();
    }
    // Without a key this opens the outermost dictionary or an element of an array.
    void open()
    {
        line("<<");
        ++depth_;
    }
    void close()
    {
        // The depth drops before the line is written, which puts ">>" in the same column as its
        // "<<".
        --depth_;
        line(">>");
    }
    void openArray(QByteArrayView key)
    {
        line(key.toByteArray() + " [");
        ++depth_;
    }
    void closeArray()
    {
        --depth_;
        line("]");
    }
    // Moves the buffer out, so this is the last call on a writer.
    QByteArray take() { return std::move(out_); }

private:
    void line(const QByteArray& text) { out_ += QByteArray(depth_, '\t') + text + "\n"; }

    QByteArray out_;
    int depth_ = 0;
};

// The character settings, as a run's and as the default style sheet's.
void styleSheetData(Writer& out, const ImageEditorTextContent& content)
{
    // NaN, infinity, zero and negative sizes all become 12. The tracking below divides by this
    // value, so it must not be 0.
    const double size = content.fontSize > 0 && std::isfinite(content.fontSize) ? content.fontSize : 12;
    // Tracking counts thousandths of the font size: a spacing of 3 at size 24 is 3 * 1000 / 24 =
    // 125.
    const double tracking = content.characterSpacing * 1000 / size;
    // std::max would return a NaN given as its first argument, hence the finite test before it.
    const double spacing = std::isfinite(content.lineSpacing) ? std::max(content.lineSpacing, 0.0) : 0;
    const double leading = naturalLineHeight(content) + spacing;
    out.open("/StyleSheetData");
    // An index into the "/FontSet" that resources() writes, where the content's own font comes
    // first.
    out.value("/Font", integer(0));
    out.value("/FontSize", engineDataNumberValue(size));
    out.value("/FauxBold", boolValue(content.isBold));
    out.value("/FauxItalic", boolValue(content.isItalic));
    // The leading is the distance between baselines: our lines' own
    // height and the space added between them.
    out.value("/AutoLeading", boolValue(false));
    out.value("/Leading", engineDataNumberValue(leading));
    out.value("/HorizontalScale", engineDataNumberValue(1));
    out.value("/VerticalScale", engineDataNumberValue(1));
    out.value("/Tracking", engineDataNumberValue(std::isfinite(tracking) ? tracking : 0));
    out.value("/AutoKerning", boolValue(true));
    out.value("/Kerning", integer(0));
    out.value("/BaselineShift", engineDataNumberValue(0));
    out.value("/FontCaps", integer(0));
    out.value("/FontBaseline", integer(0));
    out.value("/Underline", boolValue(content.isUnderlined));
    out.value("/Strikethrough", boolValue(content.isStruckThrough));
    out.value("/Ligatures", boolValue(true));
    out.value("/DLigatures", boolValue(false));
    out.value("/BaselineDirection", integer(2));
    out.value("/Tsume", engineDataNumberValue(0));
    out.value("/StyleRunAlignment", integer(2));
    out.value("/Language", integer(0));
    out.value("/NoBreak", boolValue(false));
    out.value("/FillColor",
              colorValue(content.color.alpha, content.color.red, content.color.green, content.color.blue));
    // Opaque black, but "/StrokeFlag" below is false, so the colour is there without a stroke
    // being asked for.
    out.value("/StrokeColor", colorValue(1, 0, 0, 0));
    out.value("/FillFlag", boolValue(true));
    out.value("/StrokeFlag", boolValue(false));
    out.value("/FillFirst", boolValue(true));
    out.value("/YUnderline", integer(1));
    out.value("/OutlineWidth", engineDataNumberValue(1));
    out.value("/CharacterDirection", integer(0));
    out.value("/HindiNumbers", boolValue(false));
    out.value("/Kashida", integer(1));
    out.value("/DiacriticPos", integer(2));
    out.close();
}

// The paragraph settings, as a run's and as the default paragraph sheet's.
void paragraphProperties(Writer& out, const ImageEditorTextContent& content)
{
    // Also catches NaN from the std::max calls below, which let it through; it is written as 0.
    const auto length = [](double value) { return engineDataNumberValue(std::isfinite(value) ? value : 0); };
    out.open("/Properties");
    out.value("/Justification", integer(justification(content.alignment)));
    // Not held to 0 or more like the two indents after it: a negative value makes the first line
    // hang out to the left.
    out.value("/FirstLineIndent", length(content.firstLineIndent));
    out.value("/StartIndent", length(std::max(content.leftIndent, 0.0)));
    out.value("/EndIndent", length(std::max(content.rightIndent, 0.0)));
    out.value("/SpaceBefore", engineDataNumberValue(0));
    out.value("/SpaceAfter", engineDataNumberValue(0));
    out.value("/AutoHyphenate", boolValue(false));
    out.value("/HyphenatedWordSize", integer(6));
    out.value("/PreHyphen", integer(2));
    out.value("/PostHyphen", integer(2));
    out.value("/ConsecutiveHyphens", integer(8));
    out.value("/Zone", engineDataNumberValue(36));
    out.value("/WordSpacing", numbers({0.8, 1, 1.33}));
    out.value("/LetterSpacing", numbers({0, 0, 0}));
    out.value("/GlyphSpacing", numbers({1, 1, 1}));
    // The same key as in the style sheet data, but there it holds true or false and here a factor.
    // Code that looks it up has to know which dictionary it is in.
    out.value("/AutoLeading", engineDataNumberValue(autoLeadingFactor));
    out.value("/LeadingType", integer(0));
    out.value("/Hanging", boolValue(false));
    out.value("/Burasagari", boolValue(false));
    out.value("/KinsokuOrder", integer(0));
    out.value("/EveryLineComposer", boolValue(false));
    out.close();
}

void adjustments(Writer& out)
{
    out.open("/Adjustments");
    out.value("/Axis", numbers({1, 0, 1}));
    out.value("/XY", numbers({0, 0}));
    out.close();
}

// The resource dictionary: the font set (the layer's font, then the
// placeholder font readers expect beside it) and the default sheets.
void resources(Writer& out, QByteArrayView key, const ImageEditorTextContent& content)
{
    out.open(key);
    // Both indexes refer to the single entry of the arrays that follow. A sheet inserted ahead of
    // either entry would need the index changed with it.
    out.value("/TheNormalStyleSheet", integer(0));
    out.value("/TheNormalParagraphSheet", integer(0));
    out.openArray("/ParagraphSheetSet");
    out.open();
    out.value("/Name", engineDataStringValue(QStringLiteral("Normal RGB")));
    out.value("/DefaultStyleSheet", integer(0));
    paragraphProperties(out, content);
    out.close();
    out.closeArray();
    out.openArray("/StyleSheetSet");
    out.open();
    out.value("/Name", engineDataStringValue(QStringLiteral("Normal RGB")));
    styleSheetData(out, content);
    out.close();
    out.closeArray();
    out.openArray("/FontSet");
    // Italic has no part in this name; it is carried by "/FauxItalic" in the style sheet data
    // alone.
    const QString style = content.isBold ? QStringLiteral("Bold") : QStringLiteral("Regular");
    // The order matters: "/Font 0" in the style sheet data must meet the content's font, not the
    // placeholder.
    for (const QString& font : {content.fontFamilyName, QStringLiteral("AdobeInvisFont")}) {
        out.open();
        out.value("/Name", engineDataStringValue(font));
        out.value("/FontFamily", engineDataStringValue(font));
        out.value("/FontStyle", engineDataStringValue(style));
        out.value("/Script", integer(0));
        out.value("/FontType", integer(0));
        out.value("/Synthetic", integer(0));
        out.close();
    }
    out.closeArray();
    out.value("/SuperscriptSize", engineDataNumberValue(0.583));
    out.value("/SuperscriptPosition", engineDataNumberValue(0.333));
    out.value("/SubscriptSize", engineDataNumberValue(0.583));
    out.value("/SubscriptPosition", engineDataNumberValue(0.333));
    out.value("/SmallCapSize", engineDataNumberValue(0.7));
    out.close();
}

} // namespace

QByteArray engineDataStringValue(const QString& text)
{
    // The length is given because these are raw bytes: the parenthesis and the two bytes of the
    // byte order mark. An empty text thus gives four bytes in all, with the closing parenthesis.
    QByteArray out("(\xfe\xff", 3);
    for (const QChar unit : text) {
        const char16_t code = unit.unicode();
        for (const char byte : {char(code >> 8), char(code & 0xff)}) {
            // Each half of a unit is tested on its own. U+0028 becomes 00 5C 28, and U+5C28, whose
            // halves both need it, becomes 5C 5C 5C 28.
            if (byte == '(' || byte == ')' || byte == '\\')
                out.append('\\');
            out.append(byte);
        }
    }
    out.append(')');
    return out;
}

QByteArray engineDataNumberValue(double value)
{
    // Not a number and minus zero are written as 0.0.
    if (!std::isfinite(value) || value == 0)
        value = 0;
    // The shortest fixed decimals that read back as the same double, so a
    // tracking of 1000 / 12 brings back a spacing of exactly 1.
    char buffer[400];
    // The longest results are those of the tiniest doubles, with some 325 characters after the
    // sign, so the buffer holds any value and the error code needs no test.
    const std::to_chars_result written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    QByteArray text(buffer, written.ptr - buffer);
    // A whole value such as 36 comes out without a point; the added ".0" keeps it apart from what
    // integer() writes.
    if (!text.contains('.'))
        text += ".0";
    return text;
}

QByteArray textEngineData(const ImageEditorTextContent& content)
{
    // Paragraphs end with a carriage return, the last one too; the runs
    // count it.
    QString text = content.casedText();
    // For "ab", a line feed and "cd" this and the next line give "ab\rcd\r", six units long.
    text.replace(QChar(u'\n'), QChar(u'\r'));
    text += QChar(u'\r');
    // Taken after both changes to the text, in UTF-16 units, so a character outside the basic
    // plane counts as 2. The paragraph run and the style run share it because each has one run
    // that covers the whole text.
    const QByteArray runLength = "[ " + integer(text.size()) + " ]";
    // 1 is text in a box and 0 is text at a point. The value is written in three places below and
    // also picks between "/BoxBounds" and "/PointBase", so these have to agree.
    const int shapeType = content.boxWidth > 0 ? 1 : 0;

    Writer out;
    out.open();
    out.open("/EngineDict");
    out.open("/Editor");
    out.value("/Text", engineDataStringValue(text));
    out.close();

    out.open("/ParagraphRun");
    out.open("/DefaultRunData");
    out.open("/ParagraphSheet");
    out.value("/DefaultStyleSheet", integer(0));
    out.open("/Properties");
    out.close();
    out.close();
    adjustments(out);
    out.close();
    out.openArray("/RunArray");
    out.open();
    out.open("/ParagraphSheet");
    out.value("/DefaultStyleSheet", integer(0));
    paragraphProperties(out, content);
    out.close();
    adjustments(out);
    out.close();
    out.closeArray();
    out.value("/RunLengthArray", runLength);
    out.value("/IsJoinable", integer(1));
    out.close();

    out.open("/StyleRun");
    out.open("/DefaultRunData");
    out.open("/StyleSheet");
    // Empty on purpose as a default, with the filled dictionary in the run array after it. A
    // search for this key from the start of the data meets the empty one first.
    out.open("/StyleSheetData");
    out.close();
    out.close();
    out.close();
    out.openArray("/RunArray");
    out.open();
    out.open("/StyleSheet");
    styleSheetData(out, content);
    out.close();
    out.close();
    out.closeArray();
    out.value("/RunLengthArray", runLength);
    out.value("/IsJoinable", integer(2));
    out.close();

    out.open("/GridInfo");
    out.value("/GridIsOn", boolValue(false));
    out.value("/ShowGrid", boolValue(false));
    out.value("/GridSize", engineDataNumberValue(18));
    out.value("/GridLeading", engineDataNumberValue(22));
    out.value("/GridColor", colorValue(0, 0, 0, 1));
    out.value("/GridLeadingFillColor", colorValue(0, 0, 0, 1));
    out.value("/AlignLineHeightToGridFlags", boolValue(false));
    out.close();
    out.value("/AntiAlias", integer(4));
    out.value("/UseFractionalGlyphWidths", boolValue(true));

    out.open("/Rendered");
    out.value("/Version", integer(1));
    out.open("/Shapes");
    out.value("/WritingDirection", integer(0));
    out.openArray("/Children");
    out.open();
    out.value("/ShapeType", integer(shapeType));
    out.value("/Procession", integer(0));
    out.open("/Lines");
    out.value("/WritingDirection", integer(0));
    out.value("/Children", "[ ]");
    out.close();
    out.open("/Cookie");
    out.open("/Photoshop");
    out.value("/ShapeType", integer(shapeType));
    // A box 200 wide without a fixed height gives "[ 0.0 0.0 200.0 0.0 ]"; a negative height is
    // written as 0 too.
    if (shapeType == 1)
        out.value("/BoxBounds", numbers({0, 0, content.boxWidth, std::max(content.boxHeight, 0.0)}));
    else
        out.value("/PointBase", numbers({0, 0}));
    out.open("/Base");
    out.value("/ShapeType", integer(shapeType));
    out.value("/TransformPoint0", numbers({1, 0}));
    out.value("/TransformPoint1", numbers({0, 1}));
    out.value("/TransformPoint2", numbers({0, 0}));
    out.close();
    // From here the closes end, in turn, "/Photoshop", "/Cookie", the child, the "/Children"
    // array, "/Shapes", "/Rendered" and "/EngineDict".
    out.close();
    out.close();
    out.close();
    out.closeArray();
    out.close();
    out.close();
    out.close();

    // The two dictionaries have the same contents under different keys, beside "/EngineDict" and
    // not inside it.
    resources(out, "/ResourceDict", content);
    resources(out, "/DocumentResources", content);
    out.close();
    return out.take();
}

} // namespace nilt::ImageEditorPSDCodec
