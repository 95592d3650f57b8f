/*
 * Holds the attachment texts in Portuguese, Spanish and English and registers them with a language
 * component. Each table row pairs a key with its three translations, and add passes the rows on as
 * captions, hints or strings according to their table. A new text therefore needs only a row in
 * the right table.
 */
#include "purchasing/attachments/AttachmentTexts.h"

#include "lang/LangComponent.h"

namespace {

// Rows are filled by position, so a swapped pair of translations compiles and shows the wrong
// language.
struct Text {
    const char* key;
    const char* pt;
    const char* es;
    const char* en;
};

// The list order is fixed as Portuguese, Spanish, English. The texts are decoded as UTF-8 because
// they contain accented letters, while the keys are plain ASCII.
QStringList three(const Text& t)
{
    return {QString::fromUtf8(t.pt), QString::fromUtf8(t.es), QString::fromUtf8(t.en)};
}

// The & marks the following letter as the keyboard shortcut, so it can differ by language: A and E
// in Portuguese, A and B in Spanish.
const Text kCaptions[] = {
    {"VisualizaAnexo1", "Visualiza Anexo", "Visualiza Anexo", "View Attachment"},
    {"Adiciona1", "&Adiciona", "&Agrega", "&Add"},
    {"Exclui1", "&Exclui", "&Borra", "&Delete"},
};

const Text kHints[] = {
    {"B_AdicionaAnexo", "Adiciona Anexo", "Agrega Anexo", "Adds an attachment"},
    {"B_ExcluiAnexo", "Exclui Anexo", "Borra Anexo", "Deletes the attachment"},
    {"B_VisualizaAnexo", "Visualizar Anexo", "Visualizar Anexo", "Views the attachment"},
};

// The numbered places must keep their meaning in all three languages. In MSG_ANEXO_GRANDE, %1 is
// the file name, %2 its size and %3 the limit, both in MB; in MSG_ANEXO_SEM_PROGRAMA, %2 is where
// the copy lies.
const Text kStrings[] = {
    {"COL_Descricao", "Descrição", "Descripción", "Description"},
    {"COL_NomeArquivo", "Nome Arquivo", "Nombre Archivo", "File Name"},
    {"COL_EnviaFornecedor", "Envia p/ Fornecedor", "Envía al Proveedor", "Send to Supplier"},
    {"COL_Usuario", "Usuário", "Usuario", "User"},
    {"COL_Data", "Data", "Fecha", "Date"},
    {"MSG_EXCLUI_ANEXO", "Deseja excluir o arquivo?", "¿Desea borrar el archivo?", "Delete the file?"},
    {"MSG_ANEXO_ILEGIVEL", "Não foi possível ler o arquivo \"%1\". Nada foi anexado.",
     "No fue posible leer el archivo \"%1\". No se anexó nada.", "The file \"%1\" could not be read. Nothing was attached."},
    {"MSG_ANEXO_GRANDE", "O arquivo \"%1\" tem %2 MB; o limite para anexos é de %3 MB. Nada foi anexado.",
     "El archivo \"%1\" tiene %2 MB; el límite para anexos es de %3 MB. No se anexó nada.",
     "The file \"%1\" is %2 MB; attachments may be at most %3 MB. Nothing was attached."},
    {"MSG_ANEXO_INEXISTENTE", "O anexo \"%1\" não existe mais: foi excluído em outra estação.",
     "El anexo \"%1\" ya no existe: fue borrado en otra estación.",
     "The attachment \"%1\" no longer exists: it was deleted at another workstation."},
    {"MSG_ANEXO_SEM_PROGRAMA", "Nenhum programa abriu o arquivo \"%1\". A cópia está em: %2",
     "Ningún programa abrió el archivo \"%1\". La copia está en: %2",
     "No program opened the file \"%1\". The copy is at: %2"},
};

} // namespace

void AttachmentTexts::add(lang::LangComponent& component)
{
    for (const Text& t : kCaptions)
        component.addCaption(QString::fromLatin1(t.key), three(t));
    for (const Text& t : kHints)
        component.addHint(QString::fromLatin1(t.key), three(t));
    for (const Text& t : kStrings)
        component.addString(QString::fromLatin1(t.key), three(t));
}
