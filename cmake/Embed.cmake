# lumo_embed(<target> <symbol> <file>): links the bytes of <file> into <target> as
#   extern "C" const char lumo_embed_<symbol>_begin[], lumo_embed_<symbol>_end[];
# The object is rebuilt whenever the file changes.
function(lumo_embed target symbol file)
  set(asm "${CMAKE_CURRENT_BINARY_DIR}/embed_${symbol}.S")
  file(WRITE "${asm}.tmp"
"    .section .rodata
    .global lumo_embed_${symbol}_begin
    .global lumo_embed_${symbol}_end
    .balign 16
lumo_embed_${symbol}_begin:
    .incbin \"${file}\"
lumo_embed_${symbol}_end:
    .byte 0
    .section .note.GNU-stack,\"\",@progbits
")
  configure_file("${asm}.tmp" "${asm}" COPYONLY)
  set_source_files_properties("${asm}" PROPERTIES OBJECT_DEPENDS "${file}")
  target_sources(${target} PRIVATE "${asm}")
endfunction()
