#pragma once

// The contract's lot that the lots' money screens show above their own fields: the customer,
// the development, the block and the lot number.

#include <QImage>
#include <QString>

class QGridLayout;
class QGroupBox;
class QLabel;

namespace LoteContrato {

// Captions of the four rows; a screen whose captions differ gives its own.
struct Legendas
{
    const char *cliente = "Cliente :";
    const char *empreendimento = "Empreendimento :";
    const char *quadra = "Quadra :";
    const char *lote = "Lote :";
};

// Lays the customer and the development on rows 0 and 1 and the block and the lot side by side
// on row 2 of the group's grid, which it returns for the screen's own rows. The labels take the
// names the reports and the tests find them by.
QGridLayout *montar(QGroupBox *grupo, QLabel *&cliente, QLabel *&empreendimento, QLabel *&quadra,
                    QLabel *&lote, const Legendas &legendas = {});

// Shows the block, the lot number in three digits and the development as "id-name", its name
// read from the company's developments.
void mostrar(QLabel *empreendimento, QLabel *quadra, QLabel *lote, int idEmpreendimento,
             int idEmpresa, const QString &sQuadra, const QString &sNumeroLote);

// The development's photo that the receipts print; a null image when it has none.
QImage fotoEmpreendimento(int idEmpreendimento, int idEmpresa);

} // namespace LoteContrato
