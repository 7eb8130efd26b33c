/*
 * Fetches the latest published value of one central bank series and turns the XML answer into a
 * number and a date. getUltimoIGPM drives the whole path: getXML_UltimoIGPM reads the address
 * setting and asks the service, lerXML_UltimoIGPM parses the text into a tree of Elemento and
 * picks out strings, and inteiro converts the date parts. An unreadable date raises, while an
 * unreadable value becomes 0. Nothing is cached, so each call reads the setting and asks the
 * service again.
 */
#include "platform/net/BC_IGPM.h"

#include "platform/net/FachadaWSSGS.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/os/IniFile.h"
#include "platform/os/ProgramFolder.h"

#include <QXmlStreamReader>
#include <memory>
#include <vector>

namespace {

constexpr int kSerieIGPM = 189;

// An element of a small XML answer with its own text and its child elements, in order.
struct Elemento
{
    QString nome; // local name
    QString namespaceUri;
    QString texto;
    std::vector<std::unique_ptr<Elemento>> filhos;

    // Gives the first child with that exact name, or null. The pointer belongs to the tree and
    // dies with it.
    const Elemento *filho(const QString &n) const
    {
        for (const auto &f : filhos) {
            if (f->nome == n)
                return f.get();
        }
        return nullptr;
    }
};

// The whole document as a tree; an answer that is not well-formed XML raises Error.
std::unique_ptr<Elemento> lerArvore(QXmlStreamReader &r, const QString &oQue)
{
    std::unique_ptr<Elemento> raiz;
    // The path from the root to the element being read; the tree owns these elements, and the last
    // one receives new children and text.
    std::vector<Elemento *> abertos;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            auto e = std::make_unique<Elemento>();
            e->nome = r.name().toString();
            e->namespaceUri = r.namespaceUri().toString();
            // Taken before the move: the element stays at its heap address when its parent's
            // vector grows, so the pointer remains valid.
            Elemento *raw = e.get();
            if (abertos.empty())
                raiz = std::move(e);
            else
                abertos.back()->filhos.push_back(std::move(e));
            abertos.push_back(raw);
        } else if (r.isEndElement()) {
            abertos.pop_back();
        } else if (r.isCharacters() && !abertos.empty()) {
            // The reader may deliver one text in several pieces, so they are appended. Text goes
            // to the innermost open element: <A>x<B>y</B>z</A> gives "xz" for A and "y" for B.
            abertos.back()->texto += r.text();
        }
    }
    // A parse error also ends the loop above, so a half-built tree is discarded here.
    if (r.hasError() || !raiz) {
        throw Error(QStringLiteral("A resposta do serviço do Banco Central não é um XML válido "
                                   "(%1): %2")
                        .arg(oQue, r.errorString()));
    }
    return raiz;
}

// Blanks around the digits and leading zeros are accepted (" 07 " gives 7); empty text raises.
int inteiro(const QString &texto, const char *campo)
{
    bool ok = false;
    const int valor = texto.trimmed().toInt(&ok);
    if (!ok) {
        throw ConversionError(QStringLiteral("'%1' não é um valor inteiro válido (%2 do IGP-M).")
                                  .arg(texto, QLatin1String(campo)));
    }
    return valor;
}

} // namespace

TBC_IGPM::TBC_IGPM()
{
    throw Error(
        QStringLiteral("Para obter uma instância de TBC_IGPM utilize TBC_IGPM.GetInstance !"));
}

TBC_IGPM::TBC_IGPM(Unica) {}

TBC_IGPM *TBC_IGPM::GetInstance()
{
    // Built through the private tag constructor, since the public one throws; the language runs
    // this initialisation once even with several threads.
    static TBC_IGPM instancia{Unica{}};
    return &instancia;
}

QString TBC_IGPM::getXML_UltimoIGPM()
{
    // The setting names the service description; the endpoint is the one it gives.
    const QString descricao =
        IniFile(ProgramFolder::path() + QStringLiteral("ConfigCaminhos.ini"))
            .readString(QStringLiteral("Internet"), QStringLiteral("ServicoIGPM"))
            .trimmed();
    return GetFachadaWSSGS(true, descricao)->getUltimoValorXML(kSerieIGPM);
}

double TBC_IGPM::getUltimoIGPM(int &dia, int &mes, int &ano)
{
    QString sDia, sMes, sAno;
    const double valor = lerXML_UltimoIGPM(getXML_UltimoIGPM(), sDia, sMes, sAno);
    // An answer without a date leaves these strings empty, and the conversion raises instead of
    // returning a zero date.
    dia = inteiro(sDia, "dia");
    mes = inteiro(sMes, "mês");
    ano = inteiro(sAno, "ano");
    return valor;
}

double TBC_IGPM::lerXML_UltimoIGPM(const QString &xml, QString &dia, QString &mes, QString &ano)
{
    // Given as text, the document's declared encoding plays no part: it is already decoded.
    QXmlStreamReader r(xml);
    const std::unique_ptr<Elemento> doc = lerArvore(r, QStringLiteral("série"));
    QString valor;
    // The last series wins; names compare exactly.
    for (const auto &serie : doc->filhos) {
        if (serie->nome != QLatin1String("SERIE"))
            continue;
        for (const auto &filho : serie->filhos) {
            if (filho->nome == QLatin1String("DATA")) {
                const Elemento *d = filho->filho(QStringLiteral("DIA"));
                const Elemento *m = filho->filho(QStringLiteral("MES"));
                const Elemento *a = filho->filho(QStringLiteral("ANO"));
                // A missing part becomes empty text, to be rejected later by inteiro.
                dia = d ? d->texto.trimmed() : QString();
                mes = m ? m->texto.trimmed() : QString();
                ano = a ? a->texto.trimmed() : QString();
            } else if (const Elemento *v = serie->filho(QStringLiteral("VALOR"))) {
                valor = v->texto.trimmed();
            }
        }
    }
    bool ok = false;
    const double numero = Format::parseDecimal(valor, &ok);
    return ok ? numero : 0;
}
