/* Builds the configuration workbook from one tab-separated text file per sheet:
 *     make_workbook OUT.xlsx SHEET.tsv...
 * The sheet is named after its file (without ".tsv") and sheets keep the command line's order.
 * Row 1 holds the headers. A cell that reads wholly as a finite number is written as a number,
 * TRUE or FALSE as a boolean, anything else as text; a leading ' keeps a cell as text (the '
 * itself is dropped). An empty cell writes nothing. */
#include <errno.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <xlsxwriter.h>

enum { max_line = 1 << 16, max_columns = 256 };

static int fail(const char *file, long line, const char *why) {
    if (line > 0)
        fprintf(stderr, "make_workbook: %s:%ld: %s\n", file, line, why);
    else
        fprintf(stderr, "make_workbook: %s: %s\n", file, why);
    return 0;
}

static int is_number(const char *text, double *value) {
    char *end = NULL;
    if (*text == '\0' || *text == ' ' || *text == '\t') return 0;
    errno = 0;
    *value = strtod(text, &end);
    return errno == 0 && *end == '\0' && isfinite(*value) &&
           strpbrk(text, "xXnNiI") == NULL; /* no hex, nan or inf spellings */
}

/* The sheet name: the file name without folders and without ".tsv". */
static void sheet_name(const char *path, char *out, size_t size) {
    const char *base = strrchr(path, '/');
    base = base ? base + 1 : path;
    snprintf(out, size, "%s", base);
    size_t n = strlen(out);
    if (n > 4 && strcmp(out + n - 4, ".tsv") == 0) out[n - 4] = '\0';
}

/* Writes one line's cells; header cells are always text. */
static int write_row(lxw_worksheet *sheet, lxw_format *header_format, const char *file, long line_number,
                     char *line, int is_header, int *header_columns) {
    int column = 0;
    for (char *cell = line;; ++column) {
        char *tab = strchr(cell, '\t');
        if (tab) *tab = '\0';
        if (column >= max_columns) return fail(file, line_number, "too many columns");
        if (!is_header && column >= *header_columns) {
            if (*cell != '\0') return fail(file, line_number, "a cell beyond the last header");
        } else if (*cell != '\0') {
            const lxw_row_t row = (lxw_row_t)(line_number - 1);
            const lxw_col_t col = (lxw_col_t)column;
            double number = 0;
            lxw_error error;
            if (is_header)
                error = worksheet_write_string(sheet, row, col, cell, header_format);
            else if (cell[0] == '\'')
                error = worksheet_write_string(sheet, row, col, cell + 1, NULL);
            else if (strcmp(cell, "TRUE") == 0 || strcmp(cell, "FALSE") == 0)
                error = worksheet_write_boolean(sheet, row, col, cell[0] == 'T', NULL);
            else if (is_number(cell, &number))
                error = worksheet_write_number(sheet, row, col, number, NULL);
            else
                error = worksheet_write_string(sheet, row, col, cell, NULL);
            if (error != LXW_NO_ERROR) return fail(file, line_number, lxw_strerror(error));
        }
        if (!tab) break;
        cell = tab + 1;
    }
    if (is_header) *header_columns = column + 1;
    return 1;
}

static int add_sheet(lxw_workbook *book, lxw_format *header_format, const char *file) {
    char name[256];
    sheet_name(file, name, sizeof name);
    FILE *in = fopen(file, "rb");
    if (!in) return fail(file, 0, strerror(errno));
    lxw_worksheet *sheet = workbook_add_worksheet(book, name);
    if (!sheet) {
        fclose(in);
        return fail(file, 0, "cannot add a sheet of this name");
    }
    worksheet_freeze_panes(sheet, 1, 0);
    static char line[max_line];
    long line_number = 0;
    int header_columns = 0, ok = 1;
    while (ok && fgets(line, sizeof line, in)) {
        ++line_number;
        size_t n = strlen(line);
        if (n == sizeof line - 1 && line[n - 1] != '\n') {
            ok = fail(file, line_number, "line too long");
            break;
        }
        while (n > 0 && (line[n - 1] == '\n' || line[n - 1] == '\r')) line[--n] = '\0';
        char *text = line;
        if (line_number == 1 && strncmp(text, "\xEF\xBB\xBF", 3) == 0) text += 3; /* a BOM */
        ok = write_row(sheet, header_format, file, line_number, text, line_number == 1, &header_columns);
    }
    if (ok && ferror(in)) ok = fail(file, 0, "read error");
    fclose(in);
    if (ok && line_number == 0) ok = fail(file, 0, "empty: the first line must hold the headers");
    if (ok) worksheet_set_column(sheet, 0, (lxw_col_t)(header_columns - 1), 14, NULL);
    return ok;
}

int main(int argc, char **argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: make_workbook OUT.xlsx SHEET.tsv...\n");
        return 2;
    }
    lxw_workbook *book = workbook_new(argv[1]);
    if (!book) {
        fprintf(stderr, "make_workbook: cannot create %s\n", argv[1]);
        return 1;
    }
    /* A fixed creation date keeps the file the same from build to build. */
    lxw_doc_properties properties = {0};
    properties.title = "全表";
    properties.created = 1704067200; /* 2024-01-01 */
    workbook_set_properties(book, &properties);
    lxw_format *header_format = workbook_add_format(book);
    format_set_bold(header_format);
    int ok = 1;
    for (int i = 2; ok && i < argc; ++i) ok = add_sheet(book, header_format, argv[i]);
    const lxw_error closed = workbook_close(book);
    if (closed != LXW_NO_ERROR) {
        fprintf(stderr, "make_workbook: cannot write %s: %s\n", argv[1], lxw_strerror(closed));
        ok = 0;
    }
    if (!ok) remove(argv[1]);
    return ok ? 0 : 1;
}
