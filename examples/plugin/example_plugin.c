/*
 * An example plugin for dovra2 and dovra: two commands on the "プラグイン(&P)" menu.
 *
 *   Invert bytes        every byte of the selection (or of the whole data when
 *                       nothing is selected) becomes its complement (XOR 0xFF)
 *   Checksum last byte  the last byte of the selection (or of the data) is set so
 *                       that the 8-bit sum of the range is 0, and is marked
 *
 * A plugin is a 32-bit DLL with six stdcall exports (see example_plugin.def).
 * The program calls ModifyData with a snapshot of the data, then asks GetAction
 * for the edits, one record at a time, until it gets a null pointer. Everything
 * the edits change is one undo step.
 */
#include <windows.h>

#include <stdint.h>

/* The records the program hands over, laid out exactly as it reads them. */
typedef struct {
    uint32_t start;       /* first byte */
    uint32_t length;      /* last - first + 1 */
    uint32_t reserved[2]; /* zero */
} mark_range;             /* 16 bytes */

typedef struct {
    mark_range* first; /* the marks: first .. last - 1 */
    mark_range* last;
    mark_range* end;   /* end of the storage */
} mark_list;           /* 12 bytes */

typedef struct {
    unsigned char* data; /*  0: first byte of the data, null when empty */
    uint32_t size;       /*  4: bytes in use */
    uint32_t start;      /*  8: selection start, else the cursor */
    uint32_t length;     /* 12: selection length, 0 without a selection */
    uint32_t capacity;   /* 16: buffer capacity, 0 when the data is read-only */
    mark_list* marks;    /* 20: the user marks */
} plugin_info;           /* 24 bytes */

typedef struct {
    int32_t kind;     /*  0: what to do (see below) */
    uint32_t address; /*  4: where */
    uint32_t value;   /*  8: the byte (kinds 0, 2) or a length */
    uint32_t pointer; /* 12: the bytes (kinds 1, 3) or the text colour (kind 8) */
    uint32_t back;    /* 16: the back colour (kind 8) */
} plugin_action;      /* 20 bytes */

enum {
    ACTION_OVERWRITE = 0,    /* one byte at address */
    ACTION_REPLACE = 1,      /* value bytes from pointer over address.. */
    ACTION_INSERT_BYTE = 2,  /* one byte inserted at address */
    ACTION_INSERT_BYTES = 3, /* value bytes from pointer inserted at address */
    ACTION_DELETE = 4,       /* value bytes deleted from address */
    ACTION_NONE = 5,
    ACTION_STOP = 6,         /* ends the list at once */
    ACTION_SELECT = 7,       /* select value bytes from address */
    ACTION_ADD_MARK = 8,     /* mark value bytes from address in two colours */
    ACTION_DELETE_MARK = 9   /* remove the mark over value bytes from address */
};

/* The first command id of this DLL, given by the first GetFuncName call. */
static UINT first_id;
static int function_count;

/* The actions of one run, handed out by GetAction. */
static plugin_action actions[2];
static int action_count, next_action;
static unsigned char* buffer;

static const char* const names[] = {"Invert bytes", "Checksum last byte"};

BOOL WINAPI CheckVersion(DWORD version_ls, DWORD version_ms)
{
    (void)version_ls;
    (void)version_ms;
    return TRUE; /* works with every version */
}

BOOL WINAPI InitDll(HWND view)
{
    (void)view;
    function_count = 0;
    return TRUE;
}

/* Called with consecutive ids until it returns null: one menu item per name. */
const char* WINAPI GetFuncName(UINT id)
{
    if (function_count == 0)
        first_id = id;
    if (function_count >= (int)(sizeof names / sizeof names[0]))
        return NULL;
    return names[function_count++];
}

BOOL WINAPI ModifyData(UINT id, plugin_info* info)
{
    uint32_t start = info->start, length = info->length, i;
    action_count = next_action = 0;
    if (!info->data || info->size == 0)
        return FALSE; /* nothing to do: no actions are asked for */
    if (length == 0) { /* no selection: the whole data */
        start = 0;
        length = info->size;
    }
    if (start >= info->size || length > info->size - start)
        return FALSE;

    if (id == first_id) {
        /* One replace action with a copy of the complemented bytes. */
        HeapFree(GetProcessHeap(), 0, buffer);
        buffer = (unsigned char*)HeapAlloc(GetProcessHeap(), 0, length);
        if (!buffer)
            return FALSE;
        for (i = 0; i < length; ++i)
            buffer[i] = (unsigned char)~info->data[start + i];
        actions[0].kind = ACTION_REPLACE;
        actions[0].address = start;
        actions[0].value = length;
        actions[0].pointer = (uint32_t)(uintptr_t)buffer;
        actions[0].back = 0;
        action_count = 1;
    } else if (id == first_id + 1) {
        /* The last byte makes the 8-bit sum zero; then mark it. */
        unsigned char sum = 0;
        uint32_t last = start + length - 1;
        for (i = start; i < last; ++i)
            sum = (unsigned char)(sum + info->data[i]);
        actions[0].kind = ACTION_OVERWRITE;
        actions[0].address = last;
        actions[0].value = (unsigned char)(0x100 - sum);
        actions[0].pointer = actions[0].back = 0;
        actions[1].kind = ACTION_ADD_MARK;
        actions[1].address = last;
        actions[1].value = 1;
        actions[1].pointer = RGB(255, 255, 255); /* white text */
        actions[1].back = RGB(0, 128, 0);        /* on green */
        action_count = 2;
    }
    return action_count > 0;
}

/* The next action, or null when the list is done. The record stays valid until
   the next call. */
const plugin_action* WINAPI GetAction(void)
{
    if (next_action >= action_count)
        return NULL;
    return &actions[next_action++];
}

void WINAPI ExitDll(void)
{
    HeapFree(GetProcessHeap(), 0, buffer);
    buffer = NULL;
}
