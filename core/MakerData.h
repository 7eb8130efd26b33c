#pragma once

#include "data/DataModule.h"

#include <QString>
#include <QVariantList>
#include <functional>

// The maker's services: the look-ups in the maker's reference tables (tax burden, NCM codes,
// municipalities), the versions the maker offers against the one this database was prepared
// for, and the copy of a tax-burden row into the local table. Made at start with the other data
// modules and reached through makerData(). It shows nothing itself beyond the data layer's
// display. The remote server of the connection file and the statements on the maker's database
// stay with the main module, whose connection check applies them.
class MakerData : public DataModule
{
    Q_OBJECT
public:
    explicit MakerData(QObject *parent = nullptr);
    ~MakerData() override;

    // What the end of the structure's upgrade says.
    static inline const QString kEstruturaAlterada = QStringLiteral("Estrutura alterada com sucesso.");

    // --- the maker's reference tables ---------------------------------------------------------
    // Queries of the maker's reference tables, false on any error without a message:
    // tax-burden rows into cdsFisco_IBPT_KORVA_Web; the rows, version and key of the first
    // version group; municipalities into DMServer->sdsMunicipio_KORVA_Web (also the text
    // cdsMunicipio_KORVA_Web reads); NCM codes into DMServer->sdsAuxiliarMySql.
    bool Pesquisa_WebKorva_IBPT(const QString &sWhere);
    bool Pesquisa_WebKorva_IBPT_Estatistica(const QString &sWhere, QString &sVersao,
                                            int &iQtdRegistros, QString &sChave);
    // The conditions' :pa0, :pa1, ... take the values given: typed text is bound, never quoted
    // into the maker's statements.
    bool Pesquisa_WebKorva_Municipios(const QString &sWhere, const QVariantList &params = {});
    bool Pesquisa_WebKorva_NCM(const QString &sWhere, const QVariantList &params = {});
    // The maker's table of installations into cdsClientes_KORVA; the condition's :pa0, :pa1, ...
    // take the values given. A database error shows "Erro SQL" under the method's title.
    bool LocalizaClientes_KORVA(const QString &sWhere, const QVariantList &params = {});
    // The first column (the key) of the vendor municipality with that IBGE code; 0 when none.
    int LocalizaMunicipioPorCodIBGE(int iCodigo);

    // --- versions -----------------------------------------------------------------------------
    // Versions are texts of dot-separated numbers, compared part by part (2.1 is newer than
    // 2.0.0.5). Runs the schema upgrade and marks the current row of DMClient->cdsVersao as
    // done; on failure tells the user and ends the calling step silently.
    void VerificaNecessidadeReestrutura();
    // Records a version row when the module has none of that version (the calling step ends
    // silently, after a message, when it cannot be written).
    void SalvarVersaoAtual(const QString &sModulo, const QString &sVersao,
                           const QString &sRodarReestrutura);
    // Whether the maker's ATUALIZA_KORVA has a version of the module newer than the one given;
    // false when the maker's database cannot answer.
    bool VerificaVersao(const QString &sModulo, const QString &sVersaoAtual);
    // The maker's restructure flag of exactly that version; "N" when none or on error.
    void VerificaVersaoReestrutura(const QString &sModulo, const QString &sVersaoAtual,
                                   QString &sExecutarReestrutura);
    // Whether VERSAO holds the local version (VersaoLocal.ini) of its module, or a later one.
    bool VerificaVersaoSalvaDB();
    // Opens the update window when the maker has a newer version than VersaoLocal.ini names
    // (false then); false without Internet; true when the program is current.
    bool VerificaNovaVersaoKORVA();
    // The SHA-256 (hexadecimal) that the maker's ATUALIZA_KORVA gives for the archive of a
    // version; empty when the row, the column or the value is missing or cannot be read.
    QString updateArchiveHash(const QString &sModulo, const QString &sVersao);
    // Opens the program update window; filled by the window's own file.
    static inline std::function<void()> openUpdateWindow;

    // --- datasets: the maker's database -------------------------------------------------------
    ClientDataSet *cdsFisco_IBPT_KORVA_Web = nullptr;
    ClientDataSet *cdsMunicipio_KORVA_Web = nullptr;
    ClientDataSet *cdsClientes_KORVA = nullptr;
    ClientDataSet *cdsAuxiliarMySql = nullptr;
    ClientDataSet *cdsMunicipiosSQL = nullptr;
};

// The maker's services module made at start (looked up by its name once per module).
MakerData &makerData();
