# Precompiled headers: the Qt, standard and project headers that most files of a library
# include are parsed once per library instead of once per unity batch. A file of a bank layout,
# for example, spends two thirds of its compile parsing the headers it includes.
#
# GCC uses a precompiled header only in a compile with the same macros defined on the command
# line, so each library (optimised) and the test support (not optimised) precompiles its own,
# and the programs built on them reuse theirs (brenta_reuse_precompiled). The libraries define
# no <target>_EXPORTS macro for the same reason (nothing reads it: every symbol is exported).
#
# A file must still include what it uses: the build with -DBRENTA_PRECOMPILED_HEADERS=OFF
# (scripts/test --sanitize builds so) compiles every file without them.
option(BRENTA_PRECOMPILED_HEADERS "Precompile the headers most files include" ON)

set(BRENTA_PCH_STANDARD <algorithm> <cmath> <functional> <map> <memory> <optional>
    <stdexcept> <string> <vector>)
set(BRENTA_PCH_QT_CORE <QtCore/qmetatype.h> <QByteArray> <QDate> <QDateTime> <QDir> <QFile>
    <QFileInfo> <QHash> <QList> <QObject> <QPointer> <QRegularExpression> <QString>
    <QStringList> <QVariant>)
set(BRENTA_PCH_QT_WIDGETS <QApplication> <QAction> <QCheckBox> <QComboBox> <QDateEdit>
    <QDialog> <QFormLayout> <QGridLayout> <QGroupBox> <QHBoxLayout> <QKeyEvent> <QLabel>
    <QLineEdit> <QPainter> <QPlainTextEdit> <QPushButton> <QSqlQuery> <QSqlRecord> <QTabWidget>
    <QToolButton> <QVBoxLayout>)
# The project's own headers that most files of the business areas include.
set(BRENTA_PCH_PROJECT platform/data/ClientDataSet.h platform/Exceptions.h
    platform/ui/Messages.h platform/Format.h platform/ui/Handlers.h platform/ui/DataGrid.h
    platform/data/SqlConnection.h platform/ui/DataSetModel.h data/ClientSession.h
    core/ScreenRegistry.h)
list(TRANSFORM BRENTA_PCH_PROJECT PREPEND ${CMAKE_SOURCE_DIR}/)

# brenta_precompile(target HEADERS...): the target's files start from these headers.
function(brenta_precompile target)
    if(NOT BRENTA_PRECOMPILED_HEADERS)
        return()
    endif()
    target_precompile_headers(${target} PRIVATE ${ARGN})
endfunction()

# brenta_reuse_precompiled(target from): the target's files use the headers precompiled for
# `from`, which must be compiled with the same macros and options.
function(brenta_reuse_precompiled target from)
    if(NOT BRENTA_PRECOMPILED_HEADERS)
        return()
    endif()
    target_precompile_headers(${target} REUSE_FROM ${from})
endfunction()
