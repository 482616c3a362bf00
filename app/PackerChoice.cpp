/*
 * Copies the packer chosen by configRecord.archiverKind into the shared packerProgram and
 * packerArguments that ProcessState defines.
 */
#include "app/PackerChoice.h"

#include <string>

#include "app/ConfigRecord.h"
#include "app/LogPanel.h"
#include "app/ProcessState.h"

void SelectPacker(bool report) {
    const char* text = nullptr;
    switch (configRecord.archiverKind) {
        case ARCHIVER_KZIP:
            packerArguments = kzipArguments;
            packerProgram = kzipProgram;
            text = "\r\n设置为使用内部KZip压缩引擎\r\n";
            break;
        case ARCHIVER_7ZIP:
            packerArguments = sevenZipArguments;
            packerProgram = sevenZipProgram;
            text = "\r\n设置为使用内部7Zip压缩引擎\r\n";
            break;
        case ARCHIVER_WINRAR:
            packerArguments = winrarArguments;
            // WinRAR's program is the record's own path, bounded by ConfigTextLength, not a file
            // in WorkFolder.
            packerProgram.assign(configRecord.winrarPath, ConfigTextLength(configRecord.winrarPath));
            text = "\r\n设置为使用WinRAR作为压缩引擎\r\n";
            break;
        default:
            // Other kinds leave both globals as they were and log nothing.
            return;
    }
    if (report) LogPanel::Append(text, false);
}
