# The layers below the screens link no Qt Widgets, neither themselves nor through a library they link: configuring
# fails when one does. Which folders each layer may include is checked by the test `layers`.

# Appends to `found` every target that `target` links, directly or through the targets it links.
function(invreq_linked_targets target found)
    set(seen ${${found}})
    get_target_property(direct ${target} LINK_LIBRARIES)
    get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
    foreach(link IN LISTS direct interface)
        if(TARGET ${link} AND NOT link IN_LIST seen)
            list(APPEND seen ${link})
            invreq_linked_targets(${link} seen)
        endif()
    endforeach()
    set(${found} ${seen} PARENT_SCOPE)
endfunction()

function(invreq_require_no_widgets)
    foreach(target IN LISTS ARGN)
        set(linked "")
        invreq_linked_targets(${target} linked)
        if(Qt6::Widgets IN_LIST linked)
            message(FATAL_ERROR "${target} is a layer below the screens and must not link Qt6::Widgets")
        endif()
    endforeach()
endfunction()
