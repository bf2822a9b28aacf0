dofile(arg[0]:match("^(.*[/\\])") .. "check.lua")
-- Prints 10 bytes, waits 30 s, prints them again.
eui.execute('"' .. os.getenv("DOVRA_BIN") .. '\\print_bytes.exe" 10 - 30000')
print("not reached")
