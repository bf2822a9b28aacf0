/* The header at the start of every image of the example firmware (little-endian,
   packed). */
#include <stdint.h>

typedef struct {
    uint8_t minor;
    uint8_t major;
} version_t;

typedef struct {
    uint32_t magic;   /* "DVRA" */
    version_t version;
    uint16_t flags;   /* bit 0: signed */
    uint32_t length;  /* payload bytes after the header */
    uint32_t crc;     /* CRC-32 of the payload */
    char name[8];     /* zero-padded */
} fw_header;          /* 24 bytes */
