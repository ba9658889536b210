/*
 * Builds the text of an HTML page that embeds a SWF movie at a given size and background colour.
 * The path is cut to its file name, which is then escaped in two ways, as markup for the title and
 * names and percent-encoded for the addresses, before one format string takes all the values. The
 * text is returned and no file is written.
 */
#include "frame/HtmlPage.h"

#include "platform/Paths.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace {

constexpr char kPluginsPage[] = "http://www.macromedia.com/go/getflashplayer";
constexpr char kCodebase[] = "http://download.macromedia.com/pub/shockwave/cabs/flash/swflash.cab#version=7,0,0,0";

// Text for an attribute value or element content.
CString EscapeMarkup(const CString& text)
{
    // Covers the double quote, which delimits the page's attributes, besides angle brackets and
    // ampersands.
    return CString::FromQString(text.ToQString().toHtmlEscaped());
}

// A file name as a relative address: every character that could end the
// path early or change its meaning ("#", "?", "%", spaces and the rest) is
// percent-encoded, so the result needs no further escaping in the markup.
CString EscapeAddress(const CString& fileName)
{
    // "my movie#1.swf" becomes "my%20movie%231.swf". A slash would be encoded too, so pass a bare
    // file name, not a path.
    return CString(QUrl::toPercentEncoding(fileName.ToQString()).constData());
}

// "#RRGGBB" of a colour's low three bytes.
CString HtmlColor(COLORREF color)
{
    CString text;
    // A COLORREF holds red in its lowest byte, so the channels are reordered: RGB(255, 128, 0)
    // gives "#FF8000".
    text.Format("#%06X", (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color));
    return text;
}

} // namespace

CString BuildHtmlPageText(const CString& swfPath, int width, int height, COLORREF background)
{
    // With the folder dropped, the page looks for the movie beside itself.
    const CString fileName = GetPathFileName(swfPath.GetString());
    const CString title = EscapeMarkup(GetPathTitleOrName(fileName.GetString()));
    const CString name = EscapeMarkup(fileName);
    const CString address = EscapeAddress(fileName);
    const CString color = HtmlColor(background);
    CString page;
    // The arguments must keep the order of the placeholders. The body stays white; the background
    // goes to the object and embed tags only.
    page.Format("<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\" lang=\"en\">\r\n"
                "<head>\r\n"
                "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />\r\n"
                "<title>%s</title>\r\n"
                "</head>\r\n"
                "<body bgcolor=\"%s\">\r\n"
                "\t<object classid=\"clsid:d27cdb6e-ae6d-11cf-96b8-444553540000\" codebase=\"%s\" width=\"%d\" "
                "height=\"%d\" id=\"%s\" align=\"middle\">\r\n"
                "\t<param name=\"allowScriptAccess\" value=\"sameDomain\" />\r\n"
                "\t<param name=\"allowFullScreen\" value=\"false\" />\r\n"
                "\t<param name=\"movie\" value=\"%s\" />\r\n"
                "\t<param name=\"quality\" value=\"high\" />\r\n"
                "\t<param name=\"bgcolor\" value=\"%s\" />\r\n"
                "\t<embed src=\"%s\" quality=\"high\" bgcolor=\"%s\" width=\"%d\" height=\"%d\" name=\"%s\" "
                "align=\"middle\" allowScriptAccess=\"sameDomain\" allowFullScreen=\"false\" "
                "type=\"application/x-shockwave-flash\" pluginspage=\"%s\" />\r\n"
                "\t</object>\r\n"
                "</body>\r\n"
                "</html>",
                title.GetString(), HtmlColor(RGB(255, 255, 255)).GetString(), kCodebase, width, height,
                name.GetString(), address.GetString(), color.GetString(), address.GetString(), color.GetString(),
                width, height, title.GetString(), kPluginsPage);
    return page;
}
