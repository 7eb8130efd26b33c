#pragma once

#include "platform/report/Report.h"

#include <QColor>
#include <functional>
#include <vector>

class ClientDataSet;

// What the lot reports share: their colours, the colour of each row by its lot's status, the
// coloured texts that show it and the development's name in their headers.
namespace RelLotesCores {

inline const QColor kMarinho{0, 0, 128};
inline const QColor kVerde{0, 128, 0};
inline const QColor kVermelho{255, 0, 0};
inline const QColor kPreto{0, 0, 0};

// The layouts of the analysis, which colour a returned lot differently.
enum class Leiaute { Analise, Valores };

// The colour of every row of the list, worked out once over the rows in their order: a sold
// lot navy, an available one green, a reserved one red, a returned one black in the values
// layout; any other row keeps the colour of the row before it (black before the first).
std::vector<QColor> coresDasLinhas(const ClientDataSet &lotes, Leiaute leiaute);

// A text in a colour that a band's handler may change record by record (the colour is kept
// with each placement of the band), optionally underlined.
class TextoColorido : public Report::Element
{
public:
    TextoColorido(const QRectF &mm, std::function<QString(const Report::Context &)> texto,
                  const Report::TextStyle &estilo, const QColor &cor, bool sublinhado = false);
    void draw(QPainter &painter, const Report::Context &context, const QRectF &area,
              double mmToDevice) const override;
    QVariant state() const override { return cor; }
    QColor cor;

private:
    std::function<QString(const Report::Context &)> m_texto;
    Report::TextStyle m_estilo;
    bool m_sublinhado;
};

// A field of the row (formatted with a number pattern when one is given) in a colour.
TextoColorido &campo(Report::Band &band, const QRectF &mm, const QString &campo,
                     const Report::TextStyle &estilo, const QString &formato = {},
                     const QColor &cor = kPreto);
// A navy, bold, underlined title of a lot report.
TextoColorido &titulo(Report::Band &band, const QRectF &mm,
                      std::function<QString(const Report::Context &)> texto, double pointSize,
                      Qt::Alignment alinhamento = Qt::AlignLeft | Qt::AlignVCenter);

// The development's name of the row printed (of the first row where none is printed yet:
// page headers).
QString nomeEmpreendimento(const Report::Context &c);

} // namespace RelLotesCores
