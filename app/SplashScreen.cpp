#include "app/SplashScreen.h"

#include "app/AppStrings.h"
#include "platform/StringTable.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace {

constexpr int kAnimationStepMs = 1000;
constexpr int kSplashWidth = 510;
constexpr int kSplashHeight = 360;

QFont StatusFont()
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(8);
    font.setItalic(true);
    return font;
}

} // namespace

// The window: the picture with the status text drawn over it.
class CSplashWindow : public QWidget
{
public:
    explicit CSplashWindow(CSplashScreen& owner)
        : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::Tool), m_owner(owner)
    {
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_DeleteOnClose);
        setCursor(Qt::BusyCursor);
        setFixedSize(owner.m_image.size());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawImage(0, 0, m_owner.m_image);
        if (m_owner.m_statusText.IsEmpty())
            return;
        painter.setFont(StatusFont());
        painter.setPen(Qt::black);
        // The position is the text's top left corner.
        painter.drawText(m_owner.m_textPosition + QPoint(0, painter.fontMetrics().ascent()),
                         m_owner.m_statusText.ToQString());
    }

private:
    CSplashScreen& m_owner;
};

CSplashScreen::CSplashScreen() = default;

CSplashScreen::~CSplashScreen()
{
    Stop();
}

void CSplashScreen::SetImage(const QImage& image)
{
    // Shared, not copied: a change the caller makes later detaches its own.
    if (m_image.isNull() && !image.isNull())
        m_image = image;
}

void CSplashScreen::Start()
{
    if (m_window || m_image.isNull())
        return;
    m_window = new CSplashWindow(*this);
    const QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->geometry();
        m_window->move(area.left() + (area.width() - m_image.width()) / 2,
                       area.top() + (area.height() - m_image.height()) / 2);
    }
    m_timer = new QTimer(m_window);
    m_timer->setInterval(kAnimationStepMs);
    QObject::connect(m_timer, &QTimer::timeout, m_window, [this] { OnAnimationStep(); });
    m_window->show();
    m_window->repaint();
}

int CSplashScreen::GetProgress() const
{
    return m_progress;
}

void CSplashScreen::SetProgress(int percent, UINT textId)
{
    if (m_timer)
        m_timer->stop();
    m_progress = percent;
    if (m_window && m_showProgressBar && !m_progressBar) {
        m_progressBar = new QProgressBar(m_window);
        m_progressBar->setRange(0, 100);
        m_progressBar->setTextVisible(false);
        m_progressBar->setGeometry(4, m_window->height() - 20, m_window->width() - 8, 16);
        m_progressBar->show();
    }
    if (m_progressBar)
        m_progressBar->setValue(percent);
    const CString text = textId ? LoadResString(textId) : CString();
    if (!text.IsEmpty() && text != m_statusText) {
        m_statusText = text;
        // Only the status line changes: the rest of the picture stays on
        // the screen.
        if (m_window) {
            const int lineHeight = QFontMetrics(StatusFont()).height();
            m_window->repaint(0, m_textPosition.y() - lineHeight, m_window->width(), 3 * lineHeight);
        }
    }
}

void CSplashScreen::AnimateProgress(int start, int end, int seconds)
{
    SetProgress(start, 0);
    const int steps = seconds < 1 ? 1 : seconds;
    m_step = (end - start) / steps;
    m_stepsLeft = steps;
    if (m_timer)
        m_timer->start();
}

void CSplashScreen::OnAnimationStep()
{
    m_progress += m_step;
    if (m_progressBar)
        m_progressBar->setValue(m_progress);
    if (--m_stepsLeft <= 0)
        m_timer->stop();
}

void CSplashScreen::Stop()
{
    if (!m_window)
        return;
    m_timer->stop();
    // Deleted now: a window that is only closed keeps its backing store
    // until the event loop deletes it, and start-up's peak memory would
    // hold the pixels of both windows.
    delete m_window.data();
    m_window = nullptr;
    m_timer = nullptr;
}

QImage MakeSplashImage()
{
    // The gradient runs down only: one column is painted and each row
    // takes its colour, as filling the whole picture would give it.
    QImage column(1, kSplashHeight, QImage::Format_RGB32);
    {
        QPainter painter(&column);
        QLinearGradient background(0, 0, 0, kSplashHeight);
        background.setColorAt(0, QColor(0x2B, 0x55, 0x9E));
        background.setColorAt(0.8, QColor(0xDD, 0xE8, 0xF6));
        background.setColorAt(1, Qt::white);
        painter.fillRect(column.rect(), background);
    }
    QImage image(kSplashWidth, kSplashHeight, QImage::Format_RGB32);
    for (int y = 0; y < kSplashHeight; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::fill(row, row + kSplashWidth, column.pixel(0, y));
    }
    QPainter painter(&image);
    QFont title(QStringLiteral("Sans Serif"));
    title.setPixelSize(48);
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 90, kSplashWidth, 80), Qt::AlignCenter, LoadResString(IDS_APP_TITLE).ToQString());
    return image;
}
