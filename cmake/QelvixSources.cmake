# Sources are collected by folder so that adding a unit needs no edit here.
# Files that use Qt Widgets follow a naming rule and go into qelvix_gui:
#   *_window.cpp, *_widget.cpp, qt_*.cpp
set(QELVIX_SUBSYSTEMS base files cad platform workspace alignment params stakeout drawing structures tools exchange)

function(qelvix_is_gui_file file out)
  get_filename_component(name "${file}" NAME)
  if(name MATCHES "_window\\.cpp$" OR name MATCHES "_widget\\.cpp$" OR name MATCHES "^qt_.*\\.cpp$")
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()
