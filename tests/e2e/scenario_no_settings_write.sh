# When settings.ini cannot be written, the close writes nothing, says nothing and the program still
# ends normally. The files are chosen so that any write would show: without Level the list is not
# restored, so a close that got through would rewrite settings.ini whole and empty list.txt.
source "$(dirname "$0")/lib.sh"

# case name, what is made read-only ("folder" or "file")
cases=(
    'read_only_folder folder'
    'read_only_settings_file file'
)
for entry in "${cases[@]}"; do
    read -r name what <<<"$entry"
    app="$VM_WORK/$name"
    install_program "$app"
    write_crlf "$app/settings.ini" '[Settings]' 'Text=Kept' 'Width=800'
    write_crlf "$app/list.txt" "$VM_WORK/x.jpg" "$VM_WORK/y.jpg"
    cp "$app/settings.ini" "$VM_WORK/$name.settings"
    cp "$app/list.txt" "$VM_WORK/$name.list"
    if [ "$what" = folder ]; then
        chmod a-w "$app/settings.ini" "$app/list.txt" "$app"
    else
        chmod a-w "$app/settings.ini"
    fi

    start_program "$app"
    wait_main_window
    read_geometry
    [ "$WIN_W" -eq 800 ] || fail "$name: window is $WIN_W wide, expected the stored 800"
    close_and_wait
    chmod -R u+w "$app"

    cmp -s "$app/settings.ini" "$VM_WORK/$name.settings" || fail "$name: settings.ini was changed: $(od -c "$app/settings.ini" | head)"
    cmp -s "$app/list.txt" "$VM_WORK/$name.list" || fail "$name: list.txt was changed: $(od -c "$app/list.txt" | head)"
    [ "$(ls -A "$app" | sort | tr '\n' ' ')" = 'list.txt settings.ini vistamark ' ] \
        || fail "$name: the close left files behind: $(ls -A "$app" | tr '\n' ' ')"
done
