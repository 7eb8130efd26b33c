/*
 * Drives a receipt printer with ESC/POS commands over one port shared by the whole process.
 * IniciaPorta must succeed before text or cuts are sent, and FechaPorta ends the job. Results are
 * numbers: 1 for done, 0 for a closed port or a failure, -2 for an argument out of range in the
 * text and cut calls.
 */
#include "platform/devices/Mp2032.h"

#include "platform/devices/DevicePort.h"
#include "platform/devices/EscPos.h"

#include <QString>

namespace {

using EscPos::ESC;
using EscPos::GS;

struct State
{
    DevicePort port;
    int modelo = -1;
};

State &state()
{
    static State s;
    return s;
}

bool flag(int v)
{
    return v == 0 || v == 1;
}

} // namespace

namespace Mp2032 {

int ConfiguraModeloImpressora(int modelo)
{
    // A refused model leaves the earlier one in place; -1 stands until one is accepted.
    if (modelo < 0 || modelo > 10)
        return 0;
    state().modelo = modelo;
    return 1;
}

int modeloConfigurado()
{
    return state().modelo;
}

int IniciaPorta(const QByteArray &porta)
{
    State &s = state();
    if (!s.port.open(QString::fromLatin1(porta)))
        return 0;
    QByteArray reset;
    // ESC @ restores the printer's defaults, so it must precede the ESC t setting, which it would
    // undo.
    reset.append(ESC).append('@');
    reset.append(ESC).append('t').append(char(16));
    if (!s.port.write(reset)) {
        s.port.close();
        return 0;
    }
    return 1;
}

int FormataTX(const QByteArray &texto, int tipoLetra, int italico, int sublinhado, int expandido,
              int enfatizado)
{
    if (tipoLetra < 1 || tipoLetra > 3 || !flag(italico) || !flag(sublinhado) || !flag(expandido)
        || !flag(enfatizado))
        return -2;
    State &s = state();
    if (!s.port.isOpen())
        return 0;
    char modo = 0;
    if (tipoLetra == 1)
        modo |= 0x01; // font B
    if (enfatizado)
        modo |= 0x08;
    if (expandido)
        modo |= 0x20; // double width
    if (sublinhado)
        modo |= char(0x80);
    QByteArray bytes;
    bytes.append(ESC).append('!').append(modo);
    bytes.append(texto);
    // The style lasts until changed, so it is reset to 0 after the text.
    bytes.append(ESC).append('!').append(char(0));
    return s.port.write(bytes) ? 1 : 0;
}

int AcionaGuilhotina(int modo)
{
    if (modo != 0 && modo != 1)
        return -2;
    State &s = state();
    if (!s.port.isOpen())
        return 0;
    QByteArray corte;
    // The values are swapped, not passed through: modo 1 sends 0, modo 0 sends 1.
    corte.append(GS).append('V').append(char(modo == 1 ? 0 : 1));
    return s.port.write(corte) ? 1 : 0;
}

int FechaPorta()
{
    State &s = state();
    if (!s.port.isOpen())
        return 0;
    s.port.close();
    return 1;
}

} // namespace Mp2032
